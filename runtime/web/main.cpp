#include "web_form_window.h"
#include "window/form2_program.h"

// The page's program: Form2 made on the page, then its clicks handled for as
// long as the page is open. Closing the page ends everything, a handler
// waiting on a box included.
int main() {
    static Form2Program<WebFormWindow> program;
    program.Window().Run();
}
