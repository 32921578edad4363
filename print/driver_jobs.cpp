// The printer drivers on the editor's port: the job's bytes through the port
// protocol, the port state kept per driver.
#include "print/dot_matrix.h"
#include "print/laserjet.h"
#include "print/printer_port.h"
#include "ui/editor.h"

namespace tess {

int16_t printDotMatrix(Editor& ed, const PrintJob& job) {
  if (!dotMatrixJobValid(job)) return -1;
  PrinterPort& port = ed.print.dotMatrixPort;
  startPrinterJob(ed, port, job.port);
  PortOutput output(ed, port);
  makeDotMatrixJob(ed.pc.memory(), job, output);
  return endPrinterJob(port);
}

int16_t printLaserJet(Editor& ed, const PrintJob& job) {
  if (!laserJetJobValid(job)) return -1;
  PrinterPort& port = ed.print.laserPort;
  startPrinterJob(ed, port, job.port);
  PortOutput output(ed, port);
  makeLaserJetJob(ed.pc.memory(), job, output);
  return endPrinterJob(port);
}

}  // namespace tess
