/*
 * Takes a join code by typing or scanning. Both ways end in openCode, which checks the text with
 * JoinCodeApi::parse and replaces this page with the code's detail page. While handled_ is set,
 * further detections are dropped, so one QR seen repeatedly is opened once.
 */
#include "join_group_screen.h"

#include "features/group/data/join_code_api.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/themed_notices.h"

JoinGroupScreenState::JoinGroupScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                           QObject* parent)
    : ScreenState(container, navigator, notices, parent)
{
}

JoinGroupScreenState::~JoinGroupScreenState() = default;

void JoinGroupScreenState::setCode(const QString& code)
{
    // Long enough for the "XXXX-XXXX" form: "ABCD-EFGH-1" is cut to "ABCD-EFGH".
    const QString cut = code.left(join_group_screen::maxCodeLength);
    if (cut == code_)
        return;
    code_ = cut;
    emit codeChanged();
}

void JoinGroupScreenState::setHandled(bool handled)
{
    if (handled == handled_)
        return;
    handled_ = handled;
    emit handledChanged();
}

void JoinGroupScreenState::startScan()
{
    setHandled(false);
    if (!scanning_) {
        scanning_ = true;
        emit scanningChanged();
    }
}

void JoinGroupScreenState::stopScan()
{
    if (!scanning_)
        return;
    scanning_ = false;
    emit scanningChanged();
}

void JoinGroupScreenState::openCode(const QString& text)
{
    if (!mounted())
        return;
    const std::optional<QString> code = JoinCodeApi::parse(text);
    if (!code) {
        notices().show(themed_notices::error(container(), join_group_screen::invalidCode));
        // Lets the scanner try again after a text without a code; on success handled_ stays true
        // while the page is replaced.
        setHandled(false);
        return;
    }
    navigator().replace(routes::to(JoinCodeDetailArgs{*code}));
}

void JoinGroupScreenState::detected(const QStringList& values)
{
    if (handled_ || values.isEmpty() || !mounted())
        return;
    // Must come before openCode, which clears it for an invalid text; set afterwards, it would
    // block the next detection.
    setHandled(true);
    openCode(values.first());
}

void JoinGroupScreenState::close()
{
    if (mounted())
        navigator().pop();
}
