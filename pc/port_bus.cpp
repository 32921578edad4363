/*
 * Finds handlers in two steps: index_ gives a port's slot number, and the slot holds the functions
 * and their context. Unattached ports have index 0 and so share slot 0, which spares each access a
 * test. Handlers given as std::function live in functions_, and their slot points at that map
 * entry.
 */
#include "pc/port_bus.h"

#include <cstdlib>
#include <new>

namespace pc {

namespace {

struct Trampoline {
  template <class H>
  static uint8_t read(void* context, uint16_t port) {
    return static_cast<H*>(context)->read(port);
  }
  template <class H>
  static void write(void* context, uint16_t port, uint8_t value) {
    static_cast<H*>(context)->write(port, value);
  }
};

}  // namespace

uint8_t PortBus::floatingRead(void*, uint16_t) { return 0xFF; }
void PortBus::ignoredWrite(void*, uint16_t, uint8_t) {}

void PortBus::Free::operator()(uint16_t* p) const { std::free(p); }

PortBus::PortBus()
    : slots_{Slot{floatingRead, ignoredWrite, nullptr}},
      index_(static_cast<uint16_t*>(std::calloc(0x10000, sizeof(uint16_t)))) {
  if (!index_) throw std::bad_alloc();
}

PortBus::Slot& PortBus::slotOf(uint16_t port) {
  uint16_t& i = index_[port];
  // A first attach gets its own copy of slot 0; writing to slot 0 itself would change every
  // unattached port.
  if (i == 0) {
    i = static_cast<uint16_t>(slots_.size());
    slots_.push_back(slots_[0]);
  }
  return slots_[i];
}

void PortBus::attach(uint16_t port, ReadHandler read, WriteHandler write) {
  if (!read && !write) {
    detach(port);
    return;
  }
  Handlers& h = functions_[port];
  h.read = std::move(read);
  h.write = std::move(write);
  slotOf(port) = Slot{h.read ? &Trampoline::read<Handlers> : floatingRead,
                      h.write ? &Trampoline::write<Handlers> : ignoredWrite, &h};
}

void PortBus::attachRange(uint16_t first, uint16_t count, const ReadHandler& read,
                          const WriteHandler& write) {
  // The 32-bit counter cannot wrap at FFFFh: first FFFEh with count 4 attaches two ports and
  // stops.
  for (uint32_t p = first; p < static_cast<uint32_t>(first) + count && p < 0x10000; ++p)
    attach(static_cast<uint16_t>(p), read, write);
}

void PortBus::attach(uint16_t port, ReadFn read, WriteFn write, void* context) {
  // Drops older std::function handlers; the slot's pointer to them is replaced on the next line.
  functions_.erase(port);
  slotOf(port) = Slot{read ? read : floatingRead, write ? write : ignoredWrite, context};
}

void PortBus::detach(uint16_t port) {
  functions_.erase(port);
  if (index_[port]) slots_[index_[port]] = slots_[0];
}

bool PortBus::claimed(uint16_t port) const {
  const Slot& s = slots_[index_[port]];
  return s.read != floatingRead || s.write != ignoredWrite;
}

}  // namespace pc
