#pragma once
// The byte-level base of the MFC-shaped layer: strings, geometry, objects,
// resources, files and the message-box call.
#include "mfc/base/cstring.h"
#include "mfc/base/file.h"
#include "mfc/base/geometry.h"
#include "mfc/base/object.h"
#include "mfc/base/resources.h"
#include "mfc/base/resfind.h"

// The place of an item while walking a list or collection: an opaque
// cookie, null past the end.
#ifndef MX_POSITION_DEFINED
#define MX_POSITION_DEFINED
struct MxPosition;
typedef MxPosition* POSITION;
#endif

// The application title: the default caption of message boxes.
const char* AfxGetAppTitle() noexcept;
void AfxSetAppTitle(const char* title);

// A message box with the application title as caption (through the user
// interface table, so it works with and without windows).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT help_id = 0);
// The text of string resource id; a missing string shows an empty box.
int AfxMessageBox(UINT id_prompt, UINT type = MB_OK, UINT help_id = UINT(-1));
