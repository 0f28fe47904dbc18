// The interface's signals, which moc writes out; the interface itself has no code.
#include "replaycontrol.h"
