#pragma once

#include "bottom_sheet_host.h"
#include "core/models/list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class EmojiPanelState;
class PreferenceStore;

// The choice of the icon sheet: an emoji, or none for "back to the default
// icon" (the reset, one constant value).
struct IconPickResult
{
    std::optional<QString> icon;

    static IconPickResult reset() { return {}; }
    bool operator==(const IconPickResult&) const = default;
};

// One cell of the recommended row: the emoji and whether it is the current one.
struct RecommendedIconCell
{
    Q_GADGET
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(bool marked MEMBER marked)
public:
    QString emoji;
    bool marked = false;
    bool operator==(const RecommendedIconCell&) const = default;
};

// What the sheet shows: the emoji shown now (heading and marked cell), the
// emoji a reset leads back to, and whether the item has an icon of its own
// (only then is the reset offered).
struct IconPickRequest
{
    QString currentIcon;
    QString defaultIcon;
    bool hasCustomIcon = false;
};

// The state behind IconPickerSheet.qml: the recommended row, the emoji
// panel (8 columns, no backspace, 28 recent emojis kept in the preferences)
// and the sheet's host. A screen state owns one and awaits
// icon_picker_sheet::showIconPickerSheet; the page places
// `IconPickerSheet { sheet: screenState.iconPicker }`. Tests answer through
// chooseRecommended / resetToDefault / the panel's pick / host()->dismiss().
class IconPickerSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen state that opens the sheet")
    Q_PROPERTY(BottomSheetHost* host READ host CONSTANT)
    Q_PROPERTY(EmojiPanelState* panel READ panel CONSTANT)
    Q_PROPERTY(ListModelBase* recommended READ recommended CONSTANT)
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY requestChanged)
    Q_PROPERTY(QString resetLabel READ resetLabel NOTIFY requestChanged)
    Q_PROPERTY(bool canReset READ canReset NOTIFY requestChanged)
    Q_PROPERTY(int markedIndex READ markedIndex NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString recommendedCaption READ recommendedCaption CONSTANT)
    Q_PROPERTY(QString allCaption READ allCaption CONSTANT)
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)
public:
    static inline const QString sheetName = QStringLiteral("iconPicker");
    static inline const QString titleText = QStringLiteral("Pilih Ikon");
    static inline const QString currentPrefix = QStringLiteral("Sekarang: ");
    static inline const QString recommendedText = QStringLiteral("Rekomendasi");
    static inline const QString allText = QStringLiteral("Semua ikon");
    static constexpr int recentLimit = 28;

    // `recommended`: the emojis of the row, in order. Recent emojis are kept
    // in `preferences` (none: for this sheet only).
    IconPickerSheetState(PreferenceStore* preferences, QStringList recommended, QObject* parent = nullptr);
    ~IconPickerSheetState() override;

    BottomSheetHost* host() { return &host_; }
    EmojiPanelState* panel() { return panel_; }
    ListModelBase* recommended() { return &recommended_; }
    const ListModel<RecommendedIconCell>& recommendedCells() const { return recommended_; }
    const IconPickRequest& request() const { return request_; }

    QString currentLine() const { return currentPrefix + request_.currentIcon; }
    QString resetLabel() const;
    bool canReset() const { return request_.hasCustomIcon; }
    int markedIndex() const;
    QString title() const { return titleText; }
    QString recommendedCaption() const { return recommendedText; }
    QString allCaption() const { return allText; }
    QString emojiFont() const;

    // Opens the sheet; its choice, or none when it was dismissed.
    QCoro::Task<std::optional<IconPickResult>> show(IconPickRequest request);

    // The recommended cell at `index` closes the sheet with its emoji.
    Q_INVOKABLE void chooseRecommended(int index);
    // The reset button (only while it is offered).
    Q_INVOKABLE void resetToDefault();

signals:
    void requestChanged();

private:
    void choose(const QString& emoji);

    BottomSheetHost host_;
    EmojiPanelState* panel_;
    QStringList recommendedIcons_;
    ListModel<RecommendedIconCell> recommended_{[](const RecommendedIconCell& cell) { return cell.emoji; }};
    IconPickRequest request_;
};

namespace icon_picker_sheet {
// Opens `sheet` for an item whose icon is `currentIcon` now; none when the
// sheet was dismissed (swipe down, tap outside, Escape).
QCoro::Task<std::optional<IconPickResult>> showIconPickerSheet(IconPickerSheetState& sheet, QString currentIcon,
                                                               QString defaultIcon, bool hasCustomIcon);
} // namespace icon_picker_sheet
