// cindhistdlg: the index history page.
#include "groupq/indhistdlg.h"

cindhistdlg::cindhistdlg(CWnd* parent) noexcept : cindsmpldlg(parent, kidd) {}

cindhistdlg::~cindhistdlg() = default;
