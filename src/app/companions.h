// The main window's companions that it does not build itself, and the ways into them from it.
// The main window knows none of them: they reach it through its public routines and signals.
#pragma once

class TForm1;

// Gives `form` the search step window: "Шаг поиска" on F3 anywhere in the window and at the
// end of the replay's context menu, enabled while there is a finished run to follow.
void AttachCompanions(TForm1& form);
