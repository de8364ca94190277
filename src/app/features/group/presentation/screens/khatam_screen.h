/*
 * Holds the fixed wording and the page state for the celebration shown when a group has finished
 * its reading menu. The route arguments are stored once at construction and stay unchanged, so
 * each property is constant and needs no change signal. Fixed texts reach the view through
 * members, while those that depend on the arguments go through getters that join a prefix with a
 * value.
 */
#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class RouteTable;

namespace khatam_screen {
inline const QString emojiLine = QStringLiteral("🎉");
inline const QString symbolsLine = QStringLiteral("📖✨🙏");
inline const QString heading = QStringLiteral("Selamat!");
// Ends in a space because finishedText() appends the group name directly, followed by a full stop.
inline const QString finishedPrefix = QStringLiteral("Anda telah menyelesaikan seluruh bacaan di grup ");
inline const QString lastReadingPrefix = QStringLiteral("Bacaan terakhir: ");
inline const QString countPrefix = QStringLiteral("Khatam ke-");
inline const QString countCaption = QStringLiteral("di Tavelin");
inline const QString closeLabel = QStringLiteral("Amin, Terima Kasih");

// The celebration line that the attendance announcement gains when the
// confirmation completes the group's menu.
QString khatamChatMessage(qint64 khatamCount, const std::optional<QString>& lastMenuText);

// Must run before a page with KhatamArgs is pushed; the reading page's own registration calls it.
void registerRoutes(RouteTable& table);
} // namespace khatam_screen

// The full-screen completion page shown after the attendance that completed
// the reading menu; it closes through its button (or the back action) with
// no value.
class KhatamScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString emojiLine MEMBER emojiLine_ CONSTANT)
    Q_PROPERTY(QString symbolsLine MEMBER symbolsLine_ CONSTANT)
    Q_PROPERTY(QString heading MEMBER heading_ CONSTANT)
    Q_PROPERTY(QString finishedText READ finishedText CONSTANT)
    Q_PROPERTY(bool hasLastReading READ hasLastReading CONSTANT)
    Q_PROPERTY(QString lastReadingText READ lastReadingText CONSTANT)
    Q_PROPERTY(QString countText READ countText CONSTANT)
    Q_PROPERTY(QString countCaption MEMBER countCaption_ CONSTANT)
    Q_PROPERTY(QString closeLabel MEMBER closeLabel_ CONSTANT)
public:
    KhatamScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, KhatamArgs args,
                      QObject* parent = nullptr);

    const KhatamArgs& args() const { return args_; }
    QString finishedText() const;
    bool hasLastReading() const;
    QString lastReadingText() const;
    QString countText() const;

    Q_INVOKABLE void close();

private:
    KhatamArgs args_;
    // These copies exist because a MEMBER property needs a member of the class and cannot name a
    // namespace constant.
    const QString emojiLine_ = khatam_screen::emojiLine;
    const QString symbolsLine_ = khatam_screen::symbolsLine;
    const QString heading_ = khatam_screen::heading;
    const QString countCaption_ = khatam_screen::countCaption;
    const QString closeLabel_ = khatam_screen::closeLabel;
};
