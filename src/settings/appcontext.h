// Where every part finds the settings store.
//
//   appPreferences()        the store the application object registered; without one (tests, tools that
//                           run under a plain QApplication) a process-wide store made on first use, a Qt
//                           child of the application instance. Null, with a log line, when no
//                           application instance exists.
//   setAppPreferences(p)    registers the application object's store; null goes back to the process-wide
//                           one. A registered store that is deleted is forgotten, never handed out.
//
// GUI thread only.
#pragma once

class Preferences;

Preferences* appPreferences();
void setAppPreferences(Preferences* preferences);
