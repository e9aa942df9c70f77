// Registers the item controls (list view with its header, tree view, tab
// bar) once; the basic controls' registration and every Create call it.
namespace mx {
void register_tree_control();
void register_list_control();
void register_tab_control();
}  // namespace mx

void mx_register_common_controls() {
    static bool done = false;
    if (done) return;
    done = true;
    mx::register_tree_control();
    mx::register_list_control();
    mx::register_tab_control();
}
