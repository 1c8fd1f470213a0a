// WorkerCommand: the codes of the worker's command queue. A code that is not listed is
// removed from the queue and ignored. The update codes 5 to 8 are handed to the update
// thread (UpdateThread); the worker runs the others itself.
#pragma once

#include <cstdint>

namespace Corvane {

enum WorkerCommand : uint32_t {
    kConnectDisplay = 1,          // reopen the displays, map the sensor record if needed
    kCheckSoftwareAtStart = 5,    // software version check, silent when up to date
    kCheckFirmwareAtStart = 6,    // firmware version check, silent when up to date
    kDownloadSoftwareUpdate = 7,  // download and start the software update
    kDownloadFirmwareUpdate = 8,  // download and start the firmware update
    // The program's own: the firmware check on the update thread asks for the display's
    // version (DeviceLink::AskFirmwareVersion), so the query runs on the worker and never
    // meets a refresh.
    kReadFirmwareVersion = 0x100,
};

}  // namespace Corvane
