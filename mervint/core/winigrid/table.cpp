// The grid side's handlers by event word, registered while static objects
// are made.
#include "core/winigrid/cells.h"

namespace winigrid {
namespace {

const cwinihandler handlers[] = {
    {"int", numberevent},    {"long", numberevent},
    {"longex", numberevent}, {"char", plainevent},
    {"path", pathevent},     {"filepath", fileevent},
    {"bt path", batchevent}, {"chart", listevent},
    {"date", listevent},     {"fontname", fontnameevent},
    {"cddl", listevent},     {"enumc", enumevent},
    {"enuml", enumevent},    {"connections", connectionevent},
    {"dialog", dialogevent}, {"colorref", colourevent},
    {"bool", boolevent},     {"proximity", listevent},
    {"fontsize", listevent},
};

}  // namespace
}  // namespace winigrid
