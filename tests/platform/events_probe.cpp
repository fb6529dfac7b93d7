// The member pointer that removal tests obtain away from the file that adds the listener.
#include "platform/events_probe.h"

namespace vt::test {

void (Probe::*ProgressHandlerFromElsewhere())(float) { return &Probe::OnProgress; }

}  // namespace vt::test
