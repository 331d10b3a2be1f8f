// The framework step's decorations: the label along support bar 1, the model label kept as the name of a
// hidden persistent marker "name_" + text (embossed on the model bases at export), and the TAD analogs
// shown at the screws while the arch models are to be exported with analog seats.
//
// The two texts become element names, and later steps find elements by name parts ("selection_",
// "rhole_", "tubeg_", "screw_", "armAdd_def_" ...), each ending in "_": a text holding "_" is refused and
// its edit goes back to the last accepted text, so a label can never pass for a band or a hole.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/expander/frameworklabel.h"
#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "catalogue/tadmodels.h"

using meshkernel::point;

namespace {

const QString kModelLabelPrefix = QStringLiteral("name_");
constexpr int kTadCount = 6;

QString analogName(int tad) {
    return QStringLiteral("analog_%1").arg(tad);
}

}  // namespace

void CmdMakeOrthoFrame::connectLabelTabs() {
    using Self = CmdMakeOrthoFrame;
    pageConnections << connect(labelEdit, &QLineEdit::textChanged, this, &Self::onLabelChanges)
                    << connect(removeLabelButton, &QPushButton::clicked, this, &Self::onRemoveLabel)
                    << connect(modelLabelEdit, &QLineEdit::textChanged, this, &Self::onModelLabelChanges)
                    << connect(removeModelLabelButton, &QPushButton::clicked, this,
                               &Self::onRemoveModelLabel);
}

Marker3D* CmdMakeOrthoFrame::modelLabelMarker() const {
    return scene ? scene->getFirstMarker3DContaining(kModelLabelPrefix) : nullptr;
}

void CmdMakeOrthoFrame::restoreLabels() {
    if (!scene || !labelEdit) return;
    acceptedLabel = frameworklabel::currentText(*scene);
    const Marker3D* marker = modelLabelMarker();
    acceptedModelLabel = marker ? marker->name.mid(kModelLabelPrefix.size()) : QString();
    {
        const QSignalBlocker b0(labelEdit), b1(modelLabelEdit);
        labelEdit->setText(acceptedLabel);
        modelLabelEdit->setText(acceptedModelLabel);
    }
    removeLabelButton->setEnabled(!acceptedLabel.isEmpty() || (wizard && wizard->securityChecksDisabled()));
    removeModelLabelButton->setEnabled(!acceptedModelLabel.isEmpty());
}

bool CmdMakeOrthoFrame::refuseUnderscore(QLineEdit* edit, const QString& accepted) {
    if (frameworklabel::acceptable(edit->text())) return false;
    {
        const QSignalBlocker block(edit);
        edit->setText(accepted);
    }
    if (scene) scene->showMessage(tr("A label cannot contain \"_\"."));
    return true;
}

void CmdMakeOrthoFrame::removeLabels() {
    if (scene && frameworklabel::removeAll(*scene)) scene->update();
}

void CmdMakeOrthoFrame::buildLabel(const QString& text) {
    if (scene && wizard) frameworklabel::build(*scene, *wizard, text);
}

void CmdMakeOrthoFrame::onLabelChanges(const QString&) {
    if (!labelEdit || refuseUnderscore(labelEdit, acceptedLabel)) return;
    acceptedLabel = labelEdit->text();
    removeLabelButton->setEnabled(!acceptedLabel.isEmpty() || wizard->securityChecksDisabled());
    removeLabels();
    buildLabel(acceptedLabel);
    emit definitionChanged();
    markModified();
}

void CmdMakeOrthoFrame::onRemoveLabel(bool) {
    if (!labelEdit || labelEdit->text().isEmpty()) return;
    if (!confirm(tr("Remove the label"), tr("Are you sure you want to delete the label?"))) return;
    removeLabels();
    // With the checks disabled the warning sign stays on the framework.
    if (wizard->securityChecksDisabled()) buildLabel(QString());
    acceptedLabel.clear();
    {
        const QSignalBlocker block(labelEdit);
        labelEdit->clear();
    }
    emit definitionChanged();
    markModified();
}

void CmdMakeOrthoFrame::setModelLabel(const QString& text) {
    if (!scene) return;
    Marker3D* marker = modelLabelMarker();
    if (text.isEmpty()) {
        if (marker) scene->removeMarker3D(marker, false);
        return;
    }
    const QString name = kModelLabelPrefix + text;
    if (marker) {
        marker->name = name;
        return;
    }
    marker = scene->addMarker3D(point(0, 0, 0), 1.0f, QColor(Qt::red), name, QString(), QString(), 1.0f);
    if (!marker) return;
    marker->setVisible(false);
    marker->setPersistent(true);
}

void CmdMakeOrthoFrame::onModelLabelChanges(const QString&) {
    if (!modelLabelEdit || refuseUnderscore(modelLabelEdit, acceptedModelLabel)) return;
    acceptedModelLabel = modelLabelEdit->text();
    removeModelLabelButton->setEnabled(!acceptedModelLabel.isEmpty());
    setModelLabel(acceptedModelLabel);
    markModified();
}

void CmdMakeOrthoFrame::onRemoveModelLabel(bool) {
    if (!modelLabelEdit || modelLabelEdit->text().isEmpty()) return;
    if (!confirm(tr("Remove the model label"), tr("Are you sure you want to delete the model label?")))
        return;
    setModelLabel(QString());
    acceptedModelLabel.clear();
    {
        const QSignalBlocker block(modelLabelEdit);
        modelLabelEdit->clear();
    }
    removeModelLabelButton->setEnabled(false);
    markModified();
}

// The analogs are the export's preview only: never stored with the project.
void CmdMakeOrthoFrame::updateAnalogs(bool show) {
    if (!scene) return;
    for (int j = 0; j < kTadCount; ++j)
        removeObject(analogName(j));
    if (show) {
        for (int j = 0; j < kTadCount; ++j) {
            const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(j));
            if (!screw || !screw->mesh) continue;
            std::unique_ptr<meshkernel::Mesh> analog(tadAnalogMesh());
            if (!analog) continue;
            const meshkernel::Mesh& m = *screw->mesh;
            meshkernel::apply_xform(
                analog.get(),
                meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), m.frame_origin,
                                              m.frame_axis_x, m.frame_axis_y),
                true, true);
            Object3D* added = scene->addObject3DWithColor(analog.release(), analogName(j), QString::number(j),
                                                          false, -1, -1, -1, false);
            if (!added) continue;
            added->setColor(QColor(255, 191, 0));
            added->setAlpha(0.5f);
            added->persistent = false;
        }
    }
    scene->update();
    if (treeViewFrame) treeViewFrame->setGroupOpacity(TadsGroup, show ? 50 : 100, false);
}
