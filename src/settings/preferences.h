// The user's settings for the running program.
//
// One object per process, created by the application object. The constructor reads every key of the
// group "Preferences" of the QSettings store named by the application's organisation domain and
// application name, taking the default for a key that is missing or holds a value that does not fit
// (see preferences.cpp for the rules). From then on the object works on its in-memory copy.
//
// Only a fixed subset of keys is written back: geometry, state, Language, ALT_as_DoubleClick,
// NonNative_FileDialog, MouseWheelSensibility, 3ButtonsMouse, LastUpdateCheck, DesignerName,
// DesignerEmail, the 3-D mouse keys
// ("SP_…") and RecentDoc0 to RecentDoc5. save() rewrites that whole subset; the constructor, every
// setter, resetBuildParameters(), stampUpdateCheck() and the recent-list operations call it, except
// setSpaceMouseSettings (the 3-D mouse dialog saves right after it). Settings outside the subset, and all
// build parameters, last only until the program ends. Setters store what they are given, unchecked.
//
// Recent lists hold paths, most recent first; an empty entry marks an empty position. After loading each
// holds six entries. Adding moves the path to the front (exact, case-sensitive match) and keeps at most
// eight entries, empty ones included; only the first six recent documents are written back, the recent
// imports are read but never written. getRecentDocuments() cuts the documents back to six, turns every
// one that is no longer a file into an empty entry in place, saves and returns them. Empty paths are not
// documents: adding or removing one changes nothing.
//
// Colour getters return the red, green and blue channels in [0, 1]. getTArmsWidth takes 0 (two TADs)
// or 1 (four TADs); setTArmsWidth sets the two-TAD width for 0 and the four-TAD width for any other
// index. Build parameters are lengths in mm (radii, not diameters).
//
// The export key (ExportKey) is 64 hex digits in the store, read only: never written back and never
// logged. getExportKey() gives its 32 bytes, or an empty array when the key is missing or is not 64 hex
// digits; without a key the encrypted exports refuse to run.
//
// exportParameters / importParameters write and read the build parameters in the group "Preferences"
// of an INI file; both return false, with a log line, when the file cannot be written or read.
//
// GUI thread only.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "settings/spacemousesettings.h"

class QSettings;

class Preferences : public QObject {
    Q_OBJECT

public:
    using RGB = std::array<float, 3>;

    explicit Preferences(QObject* parent = nullptr);
    ~Preferences() override;

    // Writes the written-back keys; false (and a log line) when the store could not be written.
    bool save();

    int getLanguage() const { return m_language; }
    void setLanguage(int language) { change(m_language, language); }
    QByteArray getGeometry() const { return m_geometry; }
    void setGeometry(const QByteArray& geometry) { change(m_geometry, geometry); }
    QByteArray getState() const { return m_state; }
    void setState(const QByteArray& state) { change(m_state, state); }

    bool getThreeButtonsMouse() const { return m_threeButtonsMouse; }
    void setThreeButtonsMouse(bool on) { change(m_threeButtonsMouse, on); }
    bool getAltAsDoubleClick() const { return m_altAsDoubleClick; }
    bool getNonNativeFileDialog() const { return m_nonNativeFileDialog; }
    void setNonNativeFileDialog(bool on) { change(m_nonNativeFileDialog, on); }
    bool getAutoSave() const { return m_autoSave; }
    void setAutoSave(bool on) { change(m_autoSave, on); }
    bool isAutoSaveNotification() const { return m_autoSaveNotification > 0; }

    QByteArray getExportKey() const { return m_exportKey; }

    // The ordering service (OrderServiceAddress, OrderProbeHost, OrderProbePage): read from the store, never
    // written back; empty when not set, and without an address nothing can be ordered.
    QString getOrderServiceAddress() const { return m_orderServiceAddress; }
    QString getOrderProbeHost() const { return m_orderProbeHost; }
    QString getOrderProbePage() const { return m_orderProbePage; }

    QString getDesignerName() const { return m_designerName; }
    void setDesignerName(const QString& name) { change(m_designerName, name); }
    QString getDesignerEmail() const { return m_designerEmail; }
    void setDesignerEmail(const QString& email) { change(m_designerEmail, email); }

    int getPreviewArchesOpacity() const { return m_previewArchesOpacity; }
    void setPreviewArchesOpacity(int percent) { change(m_previewArchesOpacity, percent); }
    int getSelectionDefault() const { return m_selection[0]; }
    void setSelectionDefault(int percent) { change(m_selection[0], percent); }
    int getSelectionPref1() const { return m_selection[1]; }
    void setSelectionPref1(int percent) { change(m_selection[1], percent); }
    int getSelectionPref2() const { return m_selection[2]; }
    void setSelectionPref2(int percent) { change(m_selection[2], percent); }

    float getFrameWorkTessellation() const { return m_frameWorkTessellation; }
    void setFrameWorkTessellation(float size) { change(m_frameWorkTessellation, size); }
    bool getShowTessellation() const { return m_showTessellation; }

    SpaceMouseSettings getSpaceMouseSettings() const { return m_spaceMouse; }
    void setSpaceMouseSettings(const SpaceMouseSettings& settings) { m_spaceMouse = settings; }
    // Whether the 3-D mouse is used at all.
    bool getSpaceMouseEnabled() const { return m_spaceMouseEnabled; }
    void setSpaceMouseEnabled(bool on) { change(m_spaceMouseEnabled, on); }

    void addRecentDocument(const QString& path);
    void removeRecentDocument(const QString& path);
    QStringList getRecentDocuments();
    void addRecentImport(const QString& path);

    // Due when the last completed check lies before today (local time).
    bool isUpdateCheckDue() const;
    void stampUpdateCheck();

    RGB getSelMeshColor() const { return channels(SelMeshColor); }
    RGB getSelBackMeshColor() const { return channels(SelBackMeshColor); }
    RGB getSelPartialMeshColor() const { return channels(SelPartialMeshColor); }
    RGB getSelPartialMeshBackColor() const { return channels(SelPartialMeshBackColor); }
    RGB getSelPlaneColor() const { return channels(SelPlaneColor); }
    RGB getSelAxisColor() const { return channels(SelAxisColor); }
    RGB getSelCurveColor() const { return channels(SelCurveColor); }
    RGB getDefMeshColor() const { return channels(DefMeshColor); }
    RGB getDefBackMeshColor() const { return channels(DefBackMeshColor); }

    // Build parameters of the design tools.
    float getExtOffset() const { return m_build[ExtOffset]; }
    void setExtOffset(float v) { setBuild(ExtOffset, v); }
    float getIntOffset() const { return m_build[IntOffset]; }
    void setIntOffset(float v) { setBuild(IntOffset, v); }
    float getExtOffsetExt() const { return m_build[ExtOffsetExt]; }
    void setExtOffsetExt(float v) { setBuild(ExtOffsetExt, v); }
    float getIntOffsetExt() const { return m_build[IntOffsetExt]; }
    void setIntOffsetExt(float v) { setBuild(IntOffsetExt, v); }
    float getArmsRFRadius() const { return m_build[ArmsRFRadius]; }
    void setArmsRFRadius(float v) { setBuild(ArmsRFRadius, v); }
    float getArmsReserved() const { return m_build[ArmsReserved]; }
    void setArmsReserved(float v) { setBuild(ArmsReserved, v); }
    float getMinDistance() const { return m_build[MinDistance]; }
    void setMinDistance(float v) { setBuild(MinDistance, v); }
    float getQuillonMinDistance() const { return m_build[QuillonMinDistance]; }
    void setQuillonMinDistance(float v) { setBuild(QuillonMinDistance, v); }
    float getSupportsRadius() const { return m_build[SupportsRadius]; }
    void setSupportsRadius(float v) { setBuild(SupportsRadius, v); }
    float getSupportsTADSRadius() const { return m_build[SupportsTADSRadius]; }
    void setSupportsTADSRadius(float v) { setBuild(SupportsTADSRadius, v); }
    float getHolesCompensation() const { return m_build[HolesCompensation]; }
    void setHolesCompensation(float v) { setBuild(HolesCompensation, v); }
    float getRetainerExtOffset() const { return m_build[RetainerExtOffset]; }
    void setRetainerExtOffset(float v) { setBuild(RetainerExtOffset, v); }
    float getRetainerIntOffset() const { return m_build[RetainerIntOffset]; }
    void setRetainerIntOffset(float v) { setBuild(RetainerIntOffset, v); }
    float getRetainerSupportsRadius() const { return m_build[RetainerSupportsRadius]; }
    void setRetainerSupportsRadius(float v) { setBuild(RetainerSupportsRadius, v); }
    float getArmsTBLowRadius() const { return m_build[ArmsTBLowRadius]; }
    void setArmsTBLowRadius(float v) { setBuild(ArmsTBLowRadius, v); }
    float getArmsTBRadius() const { return m_build[ArmsTBRadius]; }
    void setArmsTBRadius(float v) { setBuild(ArmsTBRadius, v); }
    float getAdditionalArmsRadius() const { return m_build[AdditionalArmsRadius]; }
    void setAdditionalArmsRadius(float v) { setBuild(AdditionalArmsRadius, v); }
    float getFaceOffset() const { return m_build[FaceOffset]; }
    void setFaceOffset(float v) { setBuild(FaceOffset, v); }
    float getFrontThickness() const { return m_build[FrontThickness]; }
    void setFrontThickness(float v) { setBuild(FrontThickness, v); }
    float getChinThickness() const { return m_build[ChinThickness]; }
    void setChinThickness(float v) { setBuild(ChinThickness, v); }
    float getArmsTBLowDiameterMax() const { return m_build[ArmsTBLowDiameterMax]; }
    void setArmsTBLowDiameterMax(float v) { setBuild(ArmsTBLowDiameterMax, v); }
    float getArmsTBLowDiameterMin() const { return m_build[ArmsTBLowDiameterMin]; }
    void setArmsTBLowDiameterMin(float v) { setBuild(ArmsTBLowDiameterMin, v); }
    float getArmsRFDiameterMax() const { return m_build[ArmsRFDiameterMax]; }
    void setArmsRFDiameterMax(float v) { setBuild(ArmsRFDiameterMax, v); }
    float getArmsRFDiameterMin() const { return m_build[ArmsRFDiameterMin]; }
    void setArmsRFDiameterMin(float v) { setBuild(ArmsRFDiameterMin, v); }
    float getArmsTBDiameterMax() const { return m_build[ArmsTBDiameterMax]; }
    void setArmsTBDiameterMax(float v) { setBuild(ArmsTBDiameterMax, v); }
    float getArmsTBDiameterMin() const { return m_build[ArmsTBDiameterMin]; }
    void setArmsTBDiameterMin(float v) { setBuild(ArmsTBDiameterMin, v); }
    float getTArmsWidth(int index) const;
    void setTArmsWidth(int index, float v) { setBuild(index == 0 ? TArmsWidth2 : TArmsWidth4, v); }
    float getTadsExtRadius() const { return m_build[TadsExtRadius]; }
    void setTadsExtRadius(float v) { setBuild(TadsExtRadius, v); }
    bool getAddModelTag() const { return m_addModelTag; }
    void setAddModelTag(bool on) { change(m_addModelTag, on); }
    float getTubeLength() const { return m_build[TubeLength]; }
    void setTubeLength(float v) { setBuild(TubeLength, v); }
    float getTubeWidth() const { return m_build[TubeWidth]; }
    void setTubeWidth(float v) { setBuild(TubeWidth, v); }
    float getTubeFilletRadius() const { return m_build[TubeFilletRadius]; }
    void setTubeFilletRadius(float v) { setBuild(TubeFilletRadius, v); }
    float getTubeHeight() const { return m_build[TubeHeight]; }
    void setTubeHeight(float v) { setBuild(TubeHeight, v); }
    float getTubeHoleWidth() const { return m_build[TubeHoleWidth]; }
    void setTubeHoleWidth(float v) { setBuild(TubeHoleWidth, v); }
    float getTubeHoleHeight() const { return m_build[TubeHoleHeight]; }
    void setTubeHoleHeight(float v) { setBuild(TubeHoleHeight, v); }
    float getTransferBiteHoleOffset() const { return m_build[TransferBiteHoleOffset]; }
    void setTransferBiteHoleOffset(float v) { setBuild(TransferBiteHoleOffset, v); }
    float getDDGap() const { return m_build[DDGap]; }
    void setDDGap(float v) { setBuild(DDGap, v); }
    bool getConformRPEsArms() const { return m_conformRPEsArms; }
    void setConformRPEsArms(bool on) { change(m_conformRPEsArms, on); }

    // Factory values for the build parameters (the additional-arms radius and the two switches keep
    // theirs) and a tessellation size of 0.2 mm.
    void resetBuildParameters();

    bool exportParameters(const QString& path) const;
    bool importParameters(const QString& path);

private:
    // Positions of the float build parameters; the table in preferences.cpp follows this order.
    enum BuildParameter {
        ExtOffset,
        IntOffset,
        ExtOffsetExt,
        IntOffsetExt,
        ArmsRFRadius,
        ArmsReserved,
        MinDistance,
        QuillonMinDistance,
        SupportsRadius,
        SupportsTADSRadius,
        HolesCompensation,
        RetainerExtOffset,
        RetainerIntOffset,
        RetainerSupportsRadius,
        ArmsTBLowRadius,
        ArmsTBRadius,
        AdditionalArmsRadius,
        FaceOffset,
        FrontThickness,
        ChinThickness,
        ArmsTBLowDiameterMax,
        ArmsTBLowDiameterMin,
        ArmsRFDiameterMax,
        ArmsRFDiameterMin,
        ArmsTBDiameterMax,
        ArmsTBDiameterMin,
        TArmsWidth2,
        TArmsWidth4,
        TadsExtRadius,
        TubeLength,
        TubeWidth,
        TubeFilletRadius,
        TubeHeight,
        TubeHoleWidth,
        TubeHoleHeight,
        TransferBiteHoleOffset,
        DDGap,
        BuildParameterCount
    };

    enum Colour {
        DefColorUp,
        DefColorDown,
        DefMeshColor,
        DefBackMeshColor,
        DefPlaneColor,
        DefAxisColor,
        DefCurveColor,
        DefPointColor,
        SelMeshColor,
        SelBackMeshColor,
        SelPartialMeshColor,
        SelPartialMeshBackColor,
        SelPlaneColor,
        SelAxisColor,
        SelCurveColor,
        SelPointColor,
        AmbientColor,
        SpecularColor,
        ColourCount
    };

    void load();
    // The 3-D mouse keys: read after ShowTessellation, written between LastUpdateCheck and RecentDoc0.
    void loadSpaceMouseSettings(const QSettings& store);
    void saveSpaceMouseSettings(QSettings& store) const;

    // Every setter stores unchecked and saves at once.
    template <class T>
    void change(T& field, const T& value) {
        field = value;
        save();
    }
    void setBuild(BuildParameter which, float value) { change(m_build[which], value); }
    RGB channels(Colour which) const;

    int m_language = 0;
    int m_autoSaveNotification = 0;
    bool m_autoSave = false;
    bool m_tempDocument = true;
    bool m_altAsDoubleClick = false;
    bool m_nonNativeFileDialog = false;
    QByteArray m_geometry;
    QByteArray m_state;
    std::array<QColor, ColourCount> m_colours;
    int m_shininess = 64;
    bool m_showLogWindows = true;
    int m_mouseWheelSensibility = 0;
    int m_previewArchesOpacity = 50;
    std::array<int, 3> m_selection{10, 25, 50};
    std::array<float, BuildParameterCount> m_build{};
    bool m_addModelTag = false;
    bool m_conformRPEsArms = false;
    float m_frameWorkTessellation = 0.2f;
    bool m_showTessellation = false;
    QStringList m_recentDocuments;
    QStringList m_recentImports;
    QString m_designerName;
    QString m_designerEmail;
    QByteArray m_exportKey;
    QString m_orderServiceAddress;
    QString m_orderProbeHost;
    QString m_orderProbePage;
    QString m_lastUpdateCheck;
    bool m_threeButtonsMouse = false;
    bool m_spaceMouseEnabled = true;
    SpaceMouseSettings m_spaceMouse;
};
