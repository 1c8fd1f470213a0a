// The names and places of one update package, and the start of the program it holds.
#pragma once

#include <string>

#include "base/UniqueHandle.h"
#include "update/UpdateMessages.h"

namespace Corvane {

struct UpdatePackage {
    std::wstring archiveName;  // "Software-<v>.zip" / "FirmwareUpdateTool-<v>.zip"
    std::wstring programName;  // "Software-<v>.exe" / "FirmwareUpdateTool-<v>.exe"
    std::wstring archiveUrl;   // base URL + "//" + archive name
    std::wstring workFolder;   // the update work folder (UpdateWorkFolder), ends with a backslash
    std::wstring archivePath;  // work folder + archive name
    std::wstring programPath;  // work folder + program name
};

// The package of kind for version (a plain version text, see AcceptVersionText) in
// workFolder. The base URL ends with a slash, so the URL has three slashes before the
// archive name, as the server accepts.
UpdatePackage MakeUpdatePackage(UpdateKind kind, const std::wstring& version,
                                const std::wstring& baseUrl, const std::wstring& workFolder);

// Starts the program through the shell ("open", no parameters, no working folder,
// SW_SHOW). held is the program file, open with write and delete sharing denied since it
// was written (ExtractReport::held); it stays so until the shell has started it. False,
// starting nothing, without a held file or when the shell reports failure; shellError
// (may be null) then gets the shell's answer (0 without a held file).
bool StartUpdateProgram(const std::wstring& programPath, Base::UniqueHandle held,
                        DWORD* shellError = nullptr);

}  // namespace Corvane
