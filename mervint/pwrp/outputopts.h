#pragma once
// outputopts (output-type options): the " -ot{..} -source{..}" part of a
// query command and, for outputs other than output sheets,
// " -awstmpl{..}", read from a query dialog's output-type grid (1001) and
// domain radios, steered by the dialog's dimension ("Cos", "Idx" or
// anything else for company sets). Shared by the statement dialogs
// (cidialogex) and the query dialogs that give the same options without
// the tabbed base.
//
// Answers 0 (buf untouched without the output-type grid); -1 for a null
// buffer or a size below koutoptsmin, and after the message "Output Type
// information missing!" or "Report creation filename for output missing!"
// (also for an output type naming no file). The text is built whole and
// copied into buf bounded by size. Names compared ignoring case. UI thread
// only.
#include "query/cqdialog.h"

inline constexpr int koutoptsmin = 41;  // the smallest buffer outputopts takes

int outputopts(cqdialog& dlg, const char* dimension, char* buf, int size);
