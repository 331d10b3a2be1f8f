/*
 * Hands out the registered settings store, or else a fallback made once and reused.
 */
#include "settings/appcontext.h"

#include <easylogging++.h>

#include <QCoreApplication>
#include <QPointer>

#include "settings/preferences.h"

namespace {

QPointer<Preferences> registered;
// Turns null when the application deletes its child, so a later application instance gets a new
// store.
QPointer<Preferences> processWide;

}  // namespace

Preferences* appPreferences() {
    if (registered) return registered;
    if (!processWide) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            LOG(WARNING) << "No settings store: the application object does not exist";
            return nullptr;
        }
        processWide = new Preferences(application);
    }
    return processWide;
}

void setAppPreferences(Preferences* preferences) {
    // Takes no ownership and leaves the previous store alive.
    registered = preferences;
}
