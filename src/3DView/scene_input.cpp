// Mouse input: the pick modes, and the press, move, release, double-click and wheel events that drive
// navigation, handles, the rubber-band selection and the picks. Two settings change the mapping: with
// 3ButtonsMouse the right button rotates and the middle one pans; with ALT_as_DoubleClick a press with
// Alt acts as a double-click and Ctrl with the left button pans.
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

#include "3DObjects/HandlerController.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/selectoritem.h"
#include "3DView/scene_elements.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

using meshkernel::point;

namespace {

// Turns mouse events into camera moves, handle drags, rubber-band points and picks. Each event
// goes to QGraphicsScene first and is dropped here if an item accepted it. What a press or
// double-click starts is kept in handlerGrabbed, continuousPickActive and selectionInProgress,
// which the move handler tests before it navigates. Double-clicks and Alt-presses share
// dispatchPick, where the first step that applies takes the event.
struct MouseMapping {
    bool threeButtons = false;
    bool altAsDoubleClick = false;
};

// Read at every event: the preferences dialog may change them at any time.
MouseMapping mouseMapping() {
    MouseMapping m;
    // Without preferences both flags stay false, so the left button rotates and the right one
    // pans.
    if (Preferences* preferences = appPreferences()) {
        m.threeButtons = preferences->getThreeButtonsMouse();
        m.altAsDoubleClick = preferences->getAltAsDoubleClick();
    }
    return m;
}

point screenPoint(const QPoint& p) {
    return point(float(p.x()), float(p.y()), 0.0f);
}

}  // namespace

// --- modes ---

void CustomOpenGLScene::setPickPointMode(bool on) {
    // The pick modes are separate flags and setting this one clears no other; the order of tests
    // in dispatchPick decides which wins.
    pickPointMode = on;
    emit interactionModeChanged();
}

void CustomOpenGLScene::setPickObjectMode(bool on) {
    pickObjectMode = on;
    emit interactionModeChanged();
}

void CustomOpenGLScene::setPickCurveMode(bool on) {
    pickCurveMode = on;
    emit interactionModeChanged();
}

// Only permits continuous picks. One already running is tracked by continuousPickActive, which
// stays as it is here, so that drag still ends with its own signal.
void CustomOpenGLScene::setContinuousPickMode(bool on) {
    continuousPickMode = on;
    emit interactionModeChanged();
}

void CustomOpenGLScene::setSelectionMode(bool on) {
    selectionMode = on;
    selectionInProgress = false;
    // dispatchPick tests point picking before selection, so left on it would take the double-click
    // that starts the rubber band.
    if (on) pickPointMode = false;
    // Done on leaving the mode too: while the selector has points, moves do not navigate, the
    // wheel does not zoom and pickPointAt returns at once.
    selector->reset();
    emit interactionModeChanged();
}

void CustomOpenGLScene::startRotationCenterPick() {
    rotationCenterPickMode = false;
    if (!objects3D.empty()) {
        showMessage(tr("Pick a point on a shell\nas new rotation center"), true, false, false);
        // Holds for one pick: pickObject clears the flag, hides the message and emits
        // overcommandFinished, whether or not it hit an object.
        rotationCenterPickMode = true;
        return;
    }
    showMessage(tr("No Objects found"), false, false, false);
    // No pick will follow, so the end is announced at once; a listener would otherwise keep
    // waiting.
    emit overcommandFinished();
}

void CustomOpenGLScene::deselectMarker() {
    if (selectedMarker) {
        selectedMarker->setHighlighted(false);
        selectedMarker = nullptr;
        requestRepaint();
    }
    emit pointSelected(QString());
}

// --- events ---

QPoint CustomOpenGLScene::viewportPosition(const QPointF& screenPos) const {
    // With no widget to map into, the screen position is used as it is, rounded to whole pixels.
    if (!viewWidget) return screenPos.toPoint();
    return viewWidget->mapFromGlobal(screenPos).toPoint();
}

// The double-click's pick steps; false when none applies. An Alt-press passes Ctrl as held or not.
bool CustomOpenGLScene::dispatchPick(const QPoint& p, Qt::KeyboardModifiers modifiers, bool altPress) {
    // An active handle under the pointer comes before every pick mode.
    if (hasHandlers()) {
        Handler3D* handle = handlerController->currentHandler();
        if (handle && handle->isActive()) {
            emit handlerPicked(handle->name, modifiers);
            return true;
        }
    }
    if (pickObjectMode) {
        if (pickCurveMode)
            pickObjectOrCurve(p);
        else
            pickObject(p);
        return true;
    }
    if (rotationCenterPickMode) {
        pickObject(p);
        return true;
    }
    if (pickCurveMode) {
        pickCurve(p);
        return true;
    }
    // With three buttons this step is skipped; there mousePressEvent starts the continuous pick,
    // on the left button with Shift or Ctrl.
    if (!mouseMapping().threeButtons && continuousPickMode) {
        continuousPickActive = true;
        pickPointOnTarget(p);
        return true;
    }
    if (pickPointMode) {
        // An Alt-press has Alt among its modifiers, so a comparison with Ctrl alone would fail for
        // Alt+Ctrl; the flag test finds it and pickPoint gets true, false. A double-click must
        // have Ctrl and nothing else.
        const bool ctrl =
            altPress ? modifiers.testFlag(Qt::ControlModifier) : modifiers == Qt::ControlModifier;
        pickPoint(p, ctrl, !ctrl);
        return true;
    }
    if (selectionMode) {
        // The first double-click starts the band and the next one completes it. The points stay in
        // the selector after that, for the listener to read.
        if (selectionInProgress) {
            selectionInProgress = false;
            emit selectionCompleted();
        } else {
            selector->reset();
            selector->addPoint(p);
            selectionInProgress = true;
        }
        return true;
    }
    return false;
}

void CustomOpenGLScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mousePressEvent(event);
    if (event->isAccepted()) return;
    const QPoint p = viewportPosition(event->screenPos());
    const MouseMapping mapping = mouseMapping();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (mapping.altAsDoubleClick && modifiers.testFlag(Qt::AltModifier)) {
        // Set before the dispatch, which may start a continuous pick: the move handler compares
        // with this position.
        lastMousePos = p;
        if (dispatchPick(p, modifiers, true)) return;
    }
    // While a rotation center is awaited, a press only records its position; the pick itself comes
    // through dispatchPick.
    if (!rotationCenterPickMode) {
        if (modifiers == Qt::ControlModifier) {
            // With true, false the pick can select or deselect a marker but does not place or move
            // a point.
            if (pickPointMode) pickPoint(p, true, false);
            if (selectionMode) pickSelectionPoint(p);
        }
        if (event->buttons() == Qt::LeftButton) {
            const bool shiftAlone = modifiers == Qt::ShiftModifier;
            if (mapping.threeButtons) {
                if (modifiers == Qt::NoModifier) {
                    if (selectionInProgress)
                        selector->addPoint(p);
                    else
                        handlerGrabbed = handlerController->pickHandler(screenPoint(p), true, false, true);
                }
                if ((shiftAlone || modifiers == Qt::ControlModifier) && continuousPickMode) {
                    continuousPickActive = true;
                    pickPointOnTarget(p);
                }
            } else if (selectionInProgress) {
                selector->addPoint(p);
            } else {
                handlerGrabbed = handlerController->pickHandler(screenPoint(p), true, shiftAlone, true);
            }
        }
    }
    lastMousePos = p;
    pressMousePos = p;
}

void CustomOpenGLScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseMoveEvent(event);
    if (event->isAccepted()) return;
    const QPoint p = viewportPosition(event->screenPos());
    const MouseMapping mapping = mouseMapping();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::MouseButtons buttons = event->buttons();
    const bool shiftAlone = modifiers == Qt::ShiftModifier;

    if (continuousPickActive && buttons.testFlag(Qt::LeftButton) && p != lastMousePos) {
        // lastMousePos stays at the press: every move is compared with where the drag began.
        if (!mapping.threeButtons || shiftAlone || modifiers == Qt::ControlModifier) {
            pickPointOnTarget(p);
        } else {
            // With three buttons, letting go of Shift or Ctrl ends the pick in mid-drag. Clearing
            // the flag keeps the release from announcing the end again.
            continuousPickActive = false;
            emit pickContinuoslyEnd();
        }
        return;
    }
    if (selectionInProgress) {
        // Read at each move, so Shift can be pressed or let go while the band is being drawn.
        selector->setAdding(!shiftAlone);
        selector->movePoint(p);
        return;
    }
    // A finished selection stays on screen as the command saw it: no navigation under it.
    if (selector->hasPoints()) return;
    if (handlerGrabbed && buttons == Qt::LeftButton) {
        handlerController->dragHandler(p, shiftAlone);
        return;
    }
    // Hover test, skipped from the first camera move until cameraDragging is cleared.
    if (!cameraDragging) handlerController->pickHandler(screenPoint(p), false, shiftAlone, true);
    if (p == lastMousePos) return;

    const Qt::MouseButton panButton = mapping.threeButtons ? Qt::MiddleButton : Qt::RightButton;
    const Qt::MouseButton rotateButton = mapping.threeButtons ? Qt::RightButton : Qt::LeftButton;
    // The comparison is exact: left and right held together neither pan nor rotate. Ctrl+left
    // under ALT_as_DoubleClick with two buttons pans here and also enters the next block, where no
    // branch accepts Ctrl.
    if (buttons == panButton ||
        (mapping.altAsDoubleClick && buttons == Qt::LeftButton && modifiers == Qt::ControlModifier)) {
        cameraDragging = true;
        panByMouse(p);
    }
    if (buttons == rotateButton) {
        cameraDragging = true;
        if (mapping.threeButtons)
            rotateByMouse(p);
        else if (shiftAlone)
            zoomByMouse(p);
        else if (modifiers == Qt::NoModifier)
            rotateByMouse(p);
    }
    // Updated last, so the camera moves above still have the previous position to measure from.
    lastMousePos = p;
}

void CustomOpenGLScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted()) return;
    if (rotationCenterPickMode) {
        requestRepaint();
        return;
    }
    if (!cameraDragging && selectionMode) return;
    cameraDragging = false;
    if (continuousPickActive) {
        continuousPickActive = false;
        emit pickContinuoslyEnd();
        return;
    }
    if (handlerGrabbed) {
        handlerGrabbed = false;
        const bool shiftAlone = event->modifiers() == Qt::ShiftModifier;
        handlerController->endDrag(shiftAlone);
        // The drag has moved the handle, so the tree is updated before the hover pick that follows
        // searches it.
        handlerController->updatePickTree();
        handlerController->pickHandler(screenPoint(viewportPosition(event->screenPos())), false, shiftAlone,
                                       true);
        emit undoRedoStateChanged();
    }
    requestRepaint();
}

void CustomOpenGLScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted()) return;
    const QPoint p = viewportPosition(event->screenPos());
    lastMousePos = p;
    dispatchPick(p, event->modifiers(), false);
}

void CustomOpenGLScene::wheelEvent(QGraphicsSceneWheelEvent* event) {
    QGraphicsScene::wheelEvent(event);
    if (event->isAccepted()) return;
    // Band points are viewport positions; a zoom would shift the picture beneath them.
    if (selectionInProgress || selector->hasPoints()) return;
    zoomByWheel(event->delta());
    // The zoom moves the picture under a resting pointer, which may no longer be over the handle
    // that was active.
    handlerController->releaseActiveHandler(event->modifiers() == Qt::ShiftModifier);
    requestRepaint();
}
