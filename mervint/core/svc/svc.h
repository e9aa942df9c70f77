#pragma once
// svc (services): the core's services of its neighbours: the core sits below
// the server link, the main window and every later subsystem and never
// includes their headers. For each neighbour it declares an interface with
// the operations it uses (svcserver.h, svcmainwnd.h, svcquery.h, svcoutput.h,
// svcviewer.h, svcworksheet.h, svcplanner.h, svcaggregate.h) and a registry
// of picker dialogs (svcpicker.h). The owning subsystem installs its
// implementation from a static object; until then a null implementation
// answers: it fails, answers Cancel or null, and writes "pending:
// <operation>" into the debug log the first time each operation is asked for.
// Tests install fakes.
//
// One thread (the UI thread) installs and uses the services.

struct CRuntimeClass;

namespace svc {

// The run-time classes of a document template's document, frame and view,
// as a neighbour answers them for the application's templates.
struct docclasses {
    const CRuntimeClass* doc = nullptr;
    const CRuntimeClass* frame = nullptr;
    const CRuntimeClass* view = nullptr;
};

// "pending: <operation>" into the debug log, once per operation name.
void pending(const char* operation) noexcept;

}  // namespace svc
