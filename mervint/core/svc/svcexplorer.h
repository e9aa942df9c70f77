#pragma once
// svcexplorer (Expression Explorer service): what the report viewer uses
// of the user-defined expressions subsystem: its Expression Explorer, run
// modally on the report last shown. The subsystem installs its
// implementation from a static object; until then the null service below
// answers. See svc.h.
#include "core/svc/svc.h"

class svcexplorer {
public:
    virtual ~svcexplorer() = default;
    // Runs the Expression Explorer modally on the entity (code and name),
    // the report file name, the shade, the year list, the peer category and
    // the description flag, then destroys it. Its answer; the null service
    // writes "pending: ceedlg" to the debug log once and answers -1.
    virtual int runexplorer(const char* entitycode, const char* entityname, const char* file,
                            const char* shade, const char* yearlist, const char* peercategory, int descflag);
};

namespace svc {
// The installed service, else the null one.
svcexplorer& explorer() noexcept;
// Installs impl; null puts the null service back.
void install(svcexplorer* impl) noexcept;
}  // namespace svc
