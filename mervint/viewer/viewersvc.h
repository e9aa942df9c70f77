#pragma once
// viewersvc (viewer service): the viewer's side of the core's viewer service
// svcviewer, the report template's classes and the report document's and
// view's operations, installed while static objects are made. Tests that
// install a service of their own put this one back with
// svc::install(&viewerservice()).
#include "core/svc/svcviewer.h"

svcviewer& viewerservice() noexcept;
