#pragma once
// demomasters: the master files of the demo data set, written from the demo
// database (demo_db.h): the data masters (".dt", text data masters) under
// masters/masters, and the field lists (".fld"), expression files (".exp")
// and the data file "mnaq.dat" under masters/dozivuv, field lists and
// expression files scrambled as the client reads them. Also the query
// output types of every navigator entry (qoutput.dt), the help masters,
// the maker's templates, chart templates and batches. Chart templates
// (masters/revezov/*.cht) go through the chart's own writer, report
// templates (masters/zanttpt/*.tpc) through the template writer, both the
// files the template master (zanttmpl.dt) names; the demo user's own
// expressions (".uma") go to files/usermac/usermac, the user's own report
// and chart templates to userfiles/usertpt and userfiles/usercht.
//
// write() answers 0, or -1 when a file could not be written (the folders
// are made). Nothing throws.
#include <string>
#include <vector>

namespace demomasters {

// Writes every master under out (the fixture folder): 0 or -1.
int write(const std::string& out);

// The (folder word, file) pairs of the masters write() makes, in order
// (the user's expression files are not masters and not listed).
std::vector<std::pair<std::string, std::string>> files();

}  // namespace demomasters
