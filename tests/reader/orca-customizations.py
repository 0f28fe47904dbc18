# Loaded by Orca at start from its preferences folder: every string Orca speaks is appended as a
# line to the file named by READER_SPOKEN, and no speech server is started, so that the test hears
# exactly what a user would and nothing is played.
import os

import orca.settings
import orca.speech

orca.settings.speechServerFactory = ""
orca.settings.speechFactoryModules = []

_spoken = os.environ["READER_SPOKEN"]
_speak = orca.speech._speak


def _logged(text, acss, interrupt):
    with open(_spoken, "a", encoding="utf-8") as log:
        log.write(" ".join(text.split()) + "\n")
    _speak(text, acss, interrupt)


orca.speech._speak = _logged
