#pragma once
// Checks of a form as its window lays it out, for the tests that go over every form of a program.
#include <string>
#include <vector>

#include "platform/ui/form.h"

namespace desktop {

// What a user could not read in the form's window at its designed size, each naming the form and the controls:
// two visible sibling controls that overlap; a label not beside or above the control it names, or nearer to
// another field; a control outside its container or outside the window's visible and scrollable area; a caption,
// title, column title or value wider than the room it has; a grid column that shows no title; a control out of
// sight at the designed size (the window at its top); a tool bar that scrolls out of sight with the page. Empty
// when the form reads well. Every page of its page controls is looked at in turn (a fault on another page than
// the first names it). The form must run on the desktop back end; it is drawn offscreen first.
std::vector<std::string> layoutFaults(ui::Form& form);
// The same checks on the window as it stands, without drawing it again.
std::vector<std::string> layoutFaultsAsShown(ui::Form& form);

}  // namespace desktop
