#pragma once
// The user-file store (userfiles): the commands that change the user's
// server folders ("usersets", "userreps", ...) kept under the run folder's
// "userfiles". A command is a kind's command word with its operation
// ("UserSetsCmd -op{makenewfolder} -destpath{usersets/new}") or "SplitSet";
// each operation is one row of the table in userfiles.cpp, which reads as
// the description of what the server does. Paths are server paths joined
// by "/", relative to the store; an absolute path or one holding ".." is
// refused. A command that fails says why (the queue's errormsg, the
// message of a send-now reply); nothing throws.
#include <string>
#include <vector>

namespace standin {

struct userfile_outcome {
    bool ok = false;
    std::string error;  // why not (ok false)
};

// Whether command is a user-file command: its first word is a kind's
// command word ("UserSetsCmd", "UserRepsCmd", "UserTptCmd", "UserBatchCmd",
// "UserGroupCmd", "UserChtCmd") or "SplitSet", case ignored. A command
// that merely holds "-op" elsewhere ("QueryOnAllSubsidiaries
// -option{All}") is not one.
bool is_userfile_command(const std::string& command);

// Carries out a user-file command on the store folder. A set saved or
// split without its own company list ("-codes{a|b}", "-cocode{a|b}") takes
// front, the company codes of the sheet in front ("MakeOntopSheet"). A
// set file is ";" and the description, then one company code a line. An
// unknown operation, a missing source, an unsafe path or a set without
// companies fails with its reason and changes nothing.
userfile_outcome carry_userfile(const std::string& command, const std::string& store,
                                const std::vector<std::string>& front);

// The company codes of a set file of the store ("usersets/f1/a.psu"): the
// number at the start of each line without a ";". found false when the
// path is unsafe or names no file.
std::vector<int> userset_companies(const std::string& path, const std::string& store, bool* found);

}  // namespace standin
