#pragma once
// Serial devices are opened exclusively (OpenSerialDevice takes the device's lock): this
// tells a device that is there but held by another program (a second copy of the program)
// from one that is absent or no terminal.
#include <string>

namespace vnk {
bool DeviceHeldElsewhere(const std::string& path);
}
