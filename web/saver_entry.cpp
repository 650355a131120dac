// The saver module's entry: the desktop's process entry (compiled in under another name), then
// the program's end made known to the page. Once the browser has had a turn, main's own return
// goes nowhere: the stack it returns to was unwound at the first turn.
#include <cstdlib>

int qel_desktop_main(int argc, char** argv);

int main(int argc, char** argv) {
    std::exit(qel_desktop_main(argc, argv));
}
