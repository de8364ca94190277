#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

// Keyboard use of the whole window, placed once per window (FocusRing.qml);
// it moves itself to the top of the window's content item, above the pages
// and the popups:
// - where the focus ring goes: around the focused item while the keyboard
//   moved the focus (the last input was a key, not a pointer) and the item
//   is a Tab stop; it follows the item as it moves;
// - a Tab stop that the keyboard reaches inside a scrolled view is scrolled
//   into sight;
// - Enter and Return press a focused button that does not take them itself
//   (buttons take only Space), and the menu key or Shift+F10 on a focused
//   button asks for its long-press action (pressAndHold);
// - when a popup (sheet, dialog, menu) closes and leaves the focus nowhere
//   in particular, it returns to the control that had it when it opened.
class KeyboardFocusLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QRectF targetRect READ targetRect NOTIFY targetRectChanged)
    Q_PROPERTY(qreal targetRadius READ targetRadius NOTIFY targetRectChanged)
    Q_PROPERTY(QQuickItem* target READ target NOTIFY targetChanged)
    Q_PROPERTY(bool keyboardMode READ keyboardMode NOTIFY shownChanged)

public:
    explicit KeyboardFocusLayer(QQuickItem* parent = nullptr);
    ~KeyboardFocusLayer() override;

    bool shown() const { return shown_; }
    QRectF targetRect() const { return targetRect_; }
    qreal targetRadius() const { return targetRadius_; }
    QQuickItem* target() const { return target_; }
    bool keyboardMode() const { return keyboardMode_; }

    // Whether an item is a stop of the Tab chain that should show the ring.
    static bool isTabStop(const QQuickItem* item);
    // The rounding of an item's own shape: its `radius`, else its
    // background's, else 0.
    static qreal radiusOf(const QQuickItem* item);

signals:
    void shownChanged();
    void targetRectChanged();
    void targetChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachWindow(QQuickWindow* window);
    void retarget();
    void follow();
    void setKeyboardMode(bool on);
    void updateShown();
    bool pressFocusedButton(QKeyEvent* event);
    void notePopups(QQuickItem* previous, QQuickItem* next);
    void returnFocus(QPointer<QQuickItem> opener);

    struct Opened
    {
        QPointer<QQuickItem> popup;
        QPointer<QQuickItem> opener;
    };
    QList<Opened> openers_;

    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> target_;
    QRectF targetRect_;
    qreal targetRadius_ = 0;
    bool keyboardMode_ = false;
    bool shown_ = false;
    bool delivering_ = false;
};

// Makes any item (a card, a row) a keyboard control: it joins the Tab
// chain, Enter, Return and Space emit `activated`, and the menu key or
// Shift+F10 emit `menuRequested` (each only when something listens):
//   Rectangle {
//       KeyActivation.onActivated: card.clicked()
//       KeyActivation.onMenuRequested: card.pressAndHold()
//       KeyActivation.group: "groupCards"
//   }
// Items of one `group` (the cards of a grid, the rows of a list) move the
// focus among themselves with the arrow keys (to the nearest one in that
// direction on screen), Home and End (the first and last) and Page Up and
// Page Down (about a view's height away).
class KeyActivation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(KeyActivation)
    QML_UNCREATABLE("Attached to an item: KeyActivation.onActivated")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY groupChanged)

public:
    explicit KeyActivation(QObject* parent);

    static KeyActivation* qmlAttachedProperties(QObject* object);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    QString group() const { return group_; }
    void setGroup(const QString& group);
    // Whether Enter and Space do something here.
    bool hasAction() const;

    // Whether a key press is an activation (Enter, Return, Space without
    // modifiers) or a request for the long-press menu (Menu, Shift+F10).
    static bool isActivationKey(const QKeyEvent& event);
    static bool isMenuKey(const QKeyEvent& event);

signals:
    void activated();
    void menuRequested();
    void enabledChanged();
    void groupChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveInGroup(const QKeyEvent& event);
    QList<QQuickItem*> groupMembers() const;

    QPointer<QQuickItem> item_;
    bool enabled_ = true;
    QString group_;
};
