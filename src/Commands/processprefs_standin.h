// Stand-in for ProcessPrefs until the workflow's build-parameter record lands: carries nothing.
#pragma once

#include <QMetaType>

struct ProcessPrefs {};

Q_DECLARE_METATYPE(ProcessPrefs)
