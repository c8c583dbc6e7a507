#include "console/standard_streams.h"
#include "console/stream_console.h"
#include "console/system_calls.h"
#include "conversion/conversion_run.h"

int main() {
  kestrel::StreamConsole console(kestrel::standardOutput());
  return kestrel::ConversionRun(console, kestrel::platformCalls()).run();
}
