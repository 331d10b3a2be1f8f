// Reading rules. A missing key gives its default. So does a stored value that does not fit, because the
// store can be edited from outside and the rest of the program trusts what it gets from here:
//   - whole numbers that do not parse, and percentages outside 0..100, give the default;
//   - Language reads 1 (Italian) only when 1 is stored: the application installs its Italian
//     translations for 1 only, so anything else is what the user sees, English (0);
//   - a switch that is neither true/false nor a number gives the default;
//   - a colour that does not parse gives the default colour;
//   - FrameWorkTessellation is at least 0.05 mm, and a value that is not a finite number reads as 0.05;
//   - LastUpdateCheck that is not a "yyyy-MM-dd" date reads as yesterday, so the next check runs and
//     stamps a good date again instead of never falling due;
//   - ExportKey that is not exactly 64 hex digits (blanks around them aside) gives no key;
//   - the 3-D mouse ids keep the low 16 bits of the stored number;
//   - a negative 3-D mouse dead zone (SP_TH) reads as 0: the driver would turn it into motion out of
//     nothing, a view that drifts while the cap is at rest.
#include "settings/preferences.h"

#include <easylogging++.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr char kGroup[] = "Preferences";
constexpr char kDateFormat[] = "yyyy-MM-dd";
constexpr int kRecentCount = 6;  // entries loaded and stored
constexpr int kRecentLimit = 8;  // entries held between two fetches
constexpr float kMinTessellation = 0.05f;
constexpr float kFactoryTessellation = 0.2f;
constexpr char kAddModelTagKey[] = "AddModelTag";
constexpr char kConformRPEsArmsKey[] = "ConformRPEsArms";

struct BuildParameterInfo {
    const char* key;  // in the exported INI file
    float atConstruction;
    std::optional<float> factory;  // empty: the reset keeps the value
};

// In the order of Preferences::BuildParameter.
constexpr BuildParameterInfo kBuildParameters[] = {
    {"ExtOffset", 0.f, 0.8f},
    {"IntOffset", 0.f, 0.03f},
    {"ExtOffsetExt", 0.f, 0.8f},
    {"IntOffsetExt", 0.f, 0.03f},
    {"ArmsRFRadius", 0.f, 0.8f},
    {"ArmsReserved", 0.f, 3.0f},
    {"MinDistance", 0.f, 0.6f},
    {"QuillonMinDistance", 0.f, 1.0f},
    {"SupportsRadius", 0.f, 0.6f},
    {"SupportsTADSRadius", 0.f, 0.45f},
    {"HolesCompensation", 0.f, 0.1f},
    {"RetainerExtOffset", 0.f, 0.6f},
    {"RetainerIntOffset", 0.f, 0.02f},
    {"RetainerSupportsRadius", 0.f, 0.6f},
    {"ArmsTBLowRadius", 0.f, 0.65f},
    {"ArmsTBRadius", 0.f, 0.75f},
    {"AdditionalArmsRadius", 0.f, std::nullopt},
    {"FaceOffset", 0.f, 0.5f},
    {"FrontThickness", 0.f, 4.5f},
    {"ChinThickness", 0.f, 4.5f},
    {"ArmsTBLowDiameterMax", 0.f, 1.6f},
    {"ArmsTBLowDiameterMin", 0.f, 1.2f},
    {"ArmsRFDiameterMax", 0.f, 1.7f},
    {"ArmsRFDiameterMin", 0.f, 1.5f},
    {"ArmsTBDiameterMax", 0.f, 1.7f},
    {"ArmsTBDiameterMin", 0.f, 1.4f},
    {"TArmsWidth0", 0.f, 2.5f},
    {"TArmsWidth1", 0.f, 3.0f},
    {"TadsExtRadius", 0.f, 2.15f},
    {"TubeLength", 3.65f, 3.65f},
    {"TubeWidth", 2.0f, 2.0f},
    {"TubeFilletRadius", 0.3f, 0.3f},
    {"TubeHeight", 2.35f, 2.35f},
    {"TubeHoleWidth", 0.8f, 0.8f},
    {"TubeHoleHeight", 0.8f, 0.8f},
    {"TransferBiteHoleOffset", 0.03f, 0.03f},
    {"DDGap", 0.1f, 0.f},
};
static_assert(std::size(kBuildParameters) == 37);

struct ColourKey {
    const char* key;  // null: fixed, not stored
    QRgb fallback;
};

// In the order of Preferences::Colour.
constexpr ColourKey kColours[] = {
    {"DefColorUp", qRgb(200, 200, 200)},      {"DefColorDown", qRgb(0, 0, 0)},
    {"DefMeshColor", qRgb(255, 255, 255)},    {nullptr, qRgb(0, 141, 211)},
    {"DefPlaneColor", qRgb(128, 128, 128)},   {"DefAxisColor", qRgb(0, 0, 255)},
    {"DefCurveColor", qRgb(0, 195, 0)},       {"DefPointColor", qRgb(255, 0, 255)},
    {"SelMeshColor", qRgb(255, 170, 0)},      {"SelBackMeshColor", qRgb(215, 63, 63)},
    {"SelPartialMeshColor", qRgb(255, 0, 0)}, {"SelPartialMeshBackColor", qRgb(128, 0, 0)},
    {"SelPlaneColor", qRgb(174, 174, 174)},   {"SelAxisColor", qRgb(255, 255, 0)},
    {"SelCurveColor", qRgb(255, 255, 0)},     {"SelPointColor", qRgb(255, 0, 0)},
    {"AmbientColor", qRgb(0, 0, 0)},          {"SpecularColor", qRgb(230, 230, 230)},
};
static_assert(std::size(kColours) == 18);

QString indexedKey(const char* stem, int index) {
    return QStringLiteral("%1%2").arg(stem).arg(index);
}

std::optional<bool> toBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (ok) return number != 0;
    return std::nullopt;
}

std::optional<float> toFiniteFloat(const QVariant& value) {
    bool ok = false;
    const float number = value.toString().trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// The shortest text that reads back as the same float, so an exported file is exact and readable.
QString floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// 64 hex digits as 32 bytes; anything else gives an empty array. The text itself never reaches the log.
QByteArray readExportKey(const QSettings& store) {
    const QString text = store.value("ExportKey").toString().trimmed();
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (text.isEmpty()) return {};
    if (!hexDigits.match(text).hasMatch()) {
        LOG(WARNING) << "Preferences: ExportKey is not 64 hex digits; encrypted exports are off";
        return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

// Readers for the group "Preferences" of an open store.
int readInt(const QSettings& store, QAnyStringView key, int fallback, int low = INT_MIN, int high = INT_MAX) {
    if (!store.contains(key)) return fallback;
    bool ok = false;
    const int value = store.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

bool readBool(const QSettings& store, QAnyStringView key, bool fallback) {
    if (!store.contains(key)) return fallback;
    return toBool(store.value(key)).value_or(fallback);
}

QColor readColour(const QSettings& store, const char* key, QColor fallback) {
    if (!store.contains(key)) return fallback;
    const QVariant value = store.value(key);
    const QColor colour =
        value.typeId() == QMetaType::QColor ? value.value<QColor>() : QColor::fromString(value.toString());
    return colour.isValid() ? colour : fallback;
}

// Every 3-D mouse key with its field, in the order in which the store reads and writes them. Record and
// Switch are SpaceMouseSettings and bool, const for writing.
template <class Record, class Switch, class Visit>
void forEachSpaceMouseKey(Record& record, Switch& inUse, Visit&& visit) {
    visit(QStringLiteral("SP_DEV_ID"), record.vendorId);
    visit(QStringLiteral("SP_DEV_MA"), record.productId);
    visit(QStringLiteral("SP_DEV_PR_NAME"), record.manufacturer);
    visit(QStringLiteral("SP_DEV_MA_NAME"), record.product);
    visit(QStringLiteral("SP_F0"), record.dominant);
    visit(QStringLiteral("SP_F1"), record.zoomForwardBackward);
    visit(QStringLiteral("SP_F2"), record.ledsActive);
    for (int i = 0; i < SpaceMouseSettings::AxisCount; ++i) {
        visit(indexedKey("SP_D", i), record.speed[i]);
        visit(indexedKey("SP_A", i), record.axisActive[i]);
        visit(indexedKey("SP_S", i), record.axisSwap[i]);
    }
    for (int i = 0; i < SpaceMouseSettings::ButtonCount; ++i)
        visit(indexedKey("SP_B", i), record.buttonFunction[i]);
    visit(QStringLiteral("SP_TH"), record.threshold);
    visit(QStringLiteral("SP_Use"), inUse);
}

// Reads one 3-D mouse key into its field; the field's current value is the fallback.
struct SpaceMouseReader {
    const QSettings& store;
    void operator()(const QString& key, quint16& id) const { id = quint16(readInt(store, key, id)); }
    void operator()(const QString& key, qint32& number) const { number = readInt(store, key, number); }
    void operator()(const QString& key, bool& on) const { on = readBool(store, key, on); }
    void operator()(const QString& key, QString& text) const {
        if (store.contains(key)) text = store.value(key).toString();
    }
};

struct SpaceMouseWriter {
    QSettings& store;
    void operator()(const QString& key, quint16 id) const { store.setValue(key, int(id)); }
    template <class T>
    void operator()(const QString& key, const T& value) const {
        store.setValue(key, value);
    }
};

// Moves or adds the path to the front, keeping at most kRecentLimit entries.
void putFirst(QStringList& list, const QString& path) {
    list.removeAll(path);
    while (list.size() >= kRecentLimit)
        list.removeLast();
    list.prepend(path);
}

int systemLanguage() {
    return QLocale::system().language() == QLocale::Italian ? 1 : 0;
}

QString yesterday() {
    return QDate::currentDate().addDays(-1).toString(kDateFormat);
}

}  // namespace

Preferences::Preferences(QObject* parent) : QObject(parent) {
    for (int i = 0; i < BuildParameterCount; ++i)
        m_build[i] = kBuildParameters[i].atConstruction;
    load();
}

Preferences::~Preferences() = default;

void Preferences::load() {
    QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
    store.beginGroup(kGroup);

    m_language = store.contains("Language") ? (readInt(store, "Language", 0) == 1 ? 1 : 0) : systemLanguage();
    m_geometry = store.value("geometry").toByteArray();
    m_state = store.value("state").toByteArray();
    for (int i = 0; i < ColourCount; ++i) {
        const QColor fallback(kColours[i].fallback);
        m_colours[i] = kColours[i].key ? readColour(store, kColours[i].key, fallback) : fallback;
    }
    m_showLogWindows = readBool(store, "ShowLogWindows", true);
    m_mouseWheelSensibility = readInt(store, "MouseWheelSensibility", 0);
    m_designerName = store.value("DesignerName").toString();
    m_designerEmail = store.value("DesignerEmail").toString();
    m_exportKey = readExportKey(store);
    m_orderServiceAddress = store.value("OrderServiceAddress").toString().trimmed();
    m_orderProbeHost = store.value("OrderProbeHost").toString().trimmed();
    m_orderProbePage = store.value("OrderProbePage").toString().trimmed();
    m_autoSaveNotification = readInt(store, "AutoSaveNotification", 0);
    m_autoSave = readBool(store, "AutoSave", false);
    m_tempDocument = readBool(store, "TempDocument", true);

    m_lastUpdateCheck = store.value("LastUpdateCheck").toString();
    if (!QDate::fromString(m_lastUpdateCheck, kDateFormat).isValid()) {
        if (store.contains("LastUpdateCheck"))
            LOG(WARNING) << "Preferences: unreadable LastUpdateCheck \"" << m_lastUpdateCheck.toStdString()
                         << "\", taken as yesterday";
        m_lastUpdateCheck = yesterday();
    }

    m_shininess = readInt(store, "Shininess", 64);
    m_altAsDoubleClick = readBool(store, "ALT_as_DoubleClick", false);
    m_nonNativeFileDialog = readBool(store, "NonNative_FileDialog", false);

    m_recentDocuments.clear();
    for (int i = 0; i < kRecentCount; ++i)
        m_recentDocuments.append(store.value(indexedKey("RecentDoc", i)).toString());
    m_recentImports.clear();
    for (int i = 0; i < kRecentCount; ++i)
        m_recentImports.append(store.value(indexedKey("RecentImport", i)).toString());

    m_threeButtonsMouse = readBool(store, "3ButtonsMouse", false);
    m_previewArchesOpacity = readInt(store, "PreviewArchesOpacity", 50, 0, 100);
    m_selection[0] = readInt(store, "SelectionDefault", 10, 0, 100);
    m_selection[1] = readInt(store, "SelectionPref1", 25, 0, 100);
    m_selection[2] = readInt(store, "SelectionPref2", 50, 0, 100);

    if (store.contains("FrameWorkTessellation"))
        m_frameWorkTessellation =
            std::max(toFiniteFloat(store.value("FrameWorkTessellation")).value_or(0.f), kMinTessellation);
    m_showTessellation = readBool(store, "ShowTessellation", false);

    loadSpaceMouseSettings(store);
    store.endGroup();

    // After every start the written-back keys hold the values in use.
    save();
}

// The fields hold the factory settings when this runs, so they are the fallbacks of their keys.
void Preferences::loadSpaceMouseSettings(const QSettings& store) {
    forEachSpaceMouseKey(m_spaceMouse, m_spaceMouseEnabled, SpaceMouseReader{store});
    if (m_spaceMouse.threshold < 0) {
        LOG(WARNING) << "Preferences: negative 3-D mouse dead zone " << m_spaceMouse.threshold
                     << ", taken as 0";
        m_spaceMouse.threshold = 0;
    }
}

void Preferences::saveSpaceMouseSettings(QSettings& store) const {
    forEachSpaceMouseKey(m_spaceMouse, m_spaceMouseEnabled, SpaceMouseWriter{store});
}

void Preferences::addRecentDocument(const QString& path) {
    if (path.isEmpty()) return;
    putFirst(m_recentDocuments, path);
    save();
}

void Preferences::removeRecentDocument(const QString& path) {
    if (path.isEmpty() || m_recentDocuments.removeAll(path) == 0) return;
    m_recentDocuments.append(QString());
    save();
}

QStringList Preferences::getRecentDocuments() {
    QStringList kept;
    for (int i = 0; i < kRecentCount; ++i) {
        const QString path = m_recentDocuments.value(i);
        kept.append(QFileInfo(path).isFile() ? path : QString());
    }
    m_recentDocuments = kept;
    save();
    return m_recentDocuments;
}

void Preferences::addRecentImport(const QString& path) {
    if (path.isEmpty()) return;
    putFirst(m_recentImports, path);
    save();
}

bool Preferences::save() {
    QSettings store(QCoreApplication::organizationDomain(), QCoreApplication::applicationName());
    store.beginGroup(kGroup);
    store.setValue("geometry", m_geometry);
    store.setValue("state", m_state);
    store.setValue("Language", m_language);
    store.setValue("ALT_as_DoubleClick", m_altAsDoubleClick);
    store.setValue("NonNative_FileDialog", m_nonNativeFileDialog);
    store.setValue("MouseWheelSensibility", m_mouseWheelSensibility);
    store.setValue("3ButtonsMouse", m_threeButtonsMouse);
    store.setValue("LastUpdateCheck", m_lastUpdateCheck);
    // The preferences dialog offers them; a project saved after a restart must still name its designer.
    store.setValue("DesignerName", m_designerName);
    store.setValue("DesignerEmail", m_designerEmail);
    saveSpaceMouseSettings(store);
    for (int i = 0; i < kRecentCount; ++i)
        store.setValue(indexedKey("RecentDoc", i), m_recentDocuments.value(i));
    store.endGroup();

    store.sync();
    if (store.status() == QSettings::NoError) return true;
    LOG(WARNING) << "Preferences: could not write the settings to " << store.fileName().toStdString();
    return false;
}

float Preferences::getTArmsWidth(int index) const {
    if (index == 0) return m_build[TArmsWidth2];
    if (index == 1) return m_build[TArmsWidth4];
    LOG(WARNING) << "Preferences: no TAD arm width of index " << index;
    return 0.f;
}

bool Preferences::isUpdateCheckDue() const {
    const QDate last = QDate::fromString(m_lastUpdateCheck, kDateFormat);
    return last.isValid() && QDate::currentDate().daysTo(last) < 0;
}

void Preferences::stampUpdateCheck() {
    m_lastUpdateCheck = QDate::currentDate().toString(kDateFormat);
    save();
}

Preferences::RGB Preferences::channels(Colour which) const {
    const QColor& colour = m_colours[which];
    return {float(colour.redF()), float(colour.greenF()), float(colour.blueF())};
}

void Preferences::resetBuildParameters() {
    for (int i = 0; i < BuildParameterCount; ++i)
        if (kBuildParameters[i].factory) m_build[i] = *kBuildParameters[i].factory;
    m_frameWorkTessellation = kFactoryTessellation;
    save();
}

bool Preferences::exportParameters(const QString& path) const {
    if (path.isEmpty()) {
        LOG(WARNING) << "Preferences: no file given for the exported build parameters";
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    for (int i = 0; i < BuildParameterCount; ++i)
        file.setValue(kBuildParameters[i].key, floatText(m_build[i]));
    file.setValue(kAddModelTagKey, m_addModelTag);
    file.setValue(kConformRPEsArmsKey, m_conformRPEsArms);
    file.endGroup();

    file.sync();
    if (file.status() == QSettings::NoError) return true;
    LOG(WARNING) << "Preferences: could not write the build parameters to " << path.toStdString();
    return false;
}

bool Preferences::importParameters(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        LOG(WARNING) << "Preferences: no build-parameter file " << path.toStdString();
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        LOG(WARNING) << "Preferences: unreadable build-parameter file " << path.toStdString();
        return false;
    }
    file.beginGroup(kGroup);

    // A value that does not read as what it should be keeps the current one, so a damaged file cannot
    // put a non-number into the builders.
    int taken = 0;
    auto skip = [&](const char* key) {
        LOG(WARNING) << "Preferences: ignored build parameter " << key << " of " << path.toStdString();
    };
    for (int i = 0; i < BuildParameterCount; ++i) {
        if (!file.contains(kBuildParameters[i].key)) continue;
        const std::optional<float> value = toFiniteFloat(file.value(kBuildParameters[i].key));
        if (!value) {
            skip(kBuildParameters[i].key);
            continue;
        }
        m_build[i] = *value;
        ++taken;
    }
    for (auto [key, field] :
         {std::pair{kAddModelTagKey, &m_addModelTag}, std::pair{kConformRPEsArmsKey, &m_conformRPEsArms}}) {
        if (!file.contains(key)) continue;
        const std::optional<bool> value = toBool(file.value(key));
        if (!value) {
            skip(key);
            continue;
        }
        *field = *value;
        ++taken;
    }
    file.endGroup();

    if (taken == 0) {
        LOG(WARNING) << "Preferences: no build parameters in " << path.toStdString();
        return false;
    }
    save();
    return true;
}
