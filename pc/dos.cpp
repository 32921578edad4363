#include "pc/dos.h"

#include "pc/machine.h"

namespace pc {

struct Dos::State {
  char drive = 'C';
};

Dos::Dos(Machine&) : state_(std::make_unique<State>()) {}
Dos::~Dos() = default;
std::optional<std::filesystem::path> Dos::resolve(char, std::string_view) const { return std::nullopt; }
char Dos::currentDrive() const { return state_->drive; }

}  // namespace pc
