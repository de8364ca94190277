/*
 * Builds the texts of the completion page and of the matching chat line, and registers the page's
 * route. The route factory hands its arguments to the page state, which works out each text from
 * them on demand; closing pops the page without a value.
 */
#include "khatam_screen.h"

#include "core/navigation/route_table.h"

using namespace Qt::StringLiterals;

namespace khatam_screen {

QString khatamChatMessage(qint64 khatamCount, const std::optional<QString>& lastMenuText)
{
    // A missing and an empty menu text both fall back to the general wording. With the text "Wahyu
    // 22" and the count 3, the line names Wahyu 22 and ends on "khatam ke-3 di Tavelin".
    const QString last = lastMenuText && !lastMenuText->isEmpty() ? *lastMenuText : u"bacaan terakhir"_s;
    return u"🎉 SELAMAT! Telah menyelesaikan "_s + last + u", bacaan TERAKHIR dari menu TVL. Ini adalah khatam ke-"_s
        + QString::number(khatamCount) + u" di Tavelin. Puji Tuhan! 🙏"_s;
}

void registerRoutes(RouteTable& table)
{
    table.add<KhatamArgs>(route_table::moduleComponent(u"KhatamScreen"_s),
                          [](const PageContext& context, const KhatamArgs& args) -> ScreenState* {
                              return new KhatamScreenState(context.container, context.navigator, context.notices,
                                                           args);
                          });
}

} // namespace khatam_screen

KhatamScreenState::KhatamScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                     KhatamArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent), args_(std::move(args))
{
}

QString KhatamScreenState::finishedText() const
{
    return khatam_screen::finishedPrefix + args_.groupName + u'.';
}

// Guards the dereference in lastReadingText(), which gives an empty string when this is false.
bool KhatamScreenState::hasLastReading() const { return args_.lastMenuText && !args_.lastMenuText->isEmpty(); }

QString KhatamScreenState::lastReadingText() const
{
    return hasLastReading() ? khatam_screen::lastReadingPrefix + *args_.lastMenuText : QString();
}

QString KhatamScreenState::countText() const { return khatam_screen::countPrefix + QString::number(args_.khatamCount); }

void KhatamScreenState::close() { navigator().pop(); }
