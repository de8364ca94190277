#include "feedback_detail_screen.h"

#include "features/feedback/data/feedback_api.h"
#include "features/feedback/data/feedback_record.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/image_picker.h"
#include "core/platform/platform_services.h"
#include "core/session/session_store.h"
#include "core/utils/user_roles.h"

using namespace Qt::StringLiterals;

namespace {

QVariantList listOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

} // namespace

FeedbackMessageRow FeedbackMessageRow::of(const QVariantMap& message, int index)
{
    using namespace feedback_record;
    FeedbackMessageRow row;
    row.key = QString::number(index);
    row.isMe = isTrue(message.value(u"is_me"_s));
    row.authorLine = senderName(message).value_or(u"-"_s);
    if (isTrue(message.value(u"is_admin"_s)))
        row.authorLine += u" (Admin)"_s;
    row.imageUrl = textOf(message.value(u"image_url"_s)).value_or(QString());
    row.content = textOf(message.value(u"content"_s)).value_or(QString());
    row.timeText = formatTime(message.value(u"created_at"_s));
    return row;
}

FeedbackDetailScreenState::FeedbackDetailScreenState(ProviderContainer& container, Navigator& navigator,
                                                     NoticeArea& notices, qint64 feedbackId, bool twoPane,
                                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent), feedbackId_(feedbackId), twoPane_(twoPane)
{
    refresher_.setAction([this] { return refresh(); });
    launch(load());
}

FeedbackDetailScreenState::~FeedbackDetailScreenState() = default;

QString FeedbackDetailScreenState::ticketTitle() const
{
    return feedback_ ? feedback_record::textOf(feedback_->value(u"title"_s)).value_or(u"-"_s) : QString();
}

QString FeedbackDetailScreenState::metaLine() const
{
    if (!feedback_)
        return {};
    QStringList parts;
    if (isAdmin_) {
        const QString name = feedback_record::senderName(*feedback_).value_or(QString());
        if (!name.isEmpty())
            parts.append(name);
    }
    const QString sent = feedback_record::formatTime(feedback_->value(u"created_at"_s));
    if (!sent.isEmpty())
        parts.append(sent);
    return parts.join(u" \u2022 "_s);
}

QString FeedbackDetailScreenState::description() const
{
    return feedback_ ? feedback_record::textOf(feedback_->value(u"description"_s)).value_or(QString()) : QString();
}

bool FeedbackDetailScreenState::isClosed() const
{
    return feedback_ && feedback_record::isTrue(feedback_->value(u"is_closed"_s));
}

bool FeedbackDetailScreenState::showChat() const
{
    return feedback_ && feedback_record::isTrue(feedback_->value(u"show_chat"_s));
}

bool FeedbackDetailScreenState::canChat() const
{
    return feedback_ && feedback_record::isTrue(feedback_->value(u"can_chat"_s));
}

QStringList FeedbackDetailScreenState::images() const
{
    QStringList urls;
    if (!feedback_)
        return urls;
    for (const QVariant& image : listOf(feedback_->value(u"images"_s))) {
        const QVariantMap record = image.toMap();
        urls.append(feedback_record::textOf(record.value(u"url"_s)).value_or(QString()));
    }
    return urls;
}

QString FeedbackDetailScreenState::chatTabLabel() const
{
    const qsizetype count = feedback_ ? listOf(feedback_->value(u"messages"_s)).size() : 0;
    return u"Chat ("_s + QString::number(count) + u')';
}

QString FeedbackDetailScreenState::toggleLabel() const
{
    return isClosed() ? feedback_detail_screen::reopenLabel : feedback_detail_screen::closeLabel;
}

QString FeedbackDetailScreenState::composerNotice() const
{
    return isClosed() ? feedback_detail_screen::chatClosed : feedback_detail_screen::waitingForAdmin;
}

void FeedbackDetailScreenState::setMessageText(const QString& text)
{
    if (text == messageText_)
        return;
    messageText_ = text;
    emit messageTextChanged();
}

QUrl FeedbackDetailScreenState::attachmentUrl() const
{
    return attachmentPath_ ? QUrl::fromLocalFile(*attachmentPath_) : QUrl();
}

void FeedbackDetailScreenState::setFeedback(QVariantMap feedback)
{
    QList<FeedbackMessageRow> rows;
    const QVariantList messages = listOf(feedback.value(u"messages"_s));
    rows.reserve(messages.size());
    // Newest first: the chat lists from the bottom up.
    for (qsizetype index = messages.size() - 1; index >= 0; --index)
        rows.append(FeedbackMessageRow::of(messages.at(index).toMap(), int(index)));
    feedback_ = std::move(feedback);
    if (rows != messages_.rows())
        messages_.reset(std::move(rows));
    emit feedbackChanged();
}

void FeedbackDetailScreenState::setSending(bool sending)
{
    if (sending_ == sending)
        return;
    sending_ = sending;
    emit sendingChanged();
}

void FeedbackDetailScreenState::setToggling(bool toggling)
{
    if (toggling_ == toggling)
        return;
    toggling_ = toggling;
    emit togglingChanged();
}

void FeedbackDetailScreenState::setAttachment(std::optional<QString> path)
{
    if (attachmentPath_ == path)
        return;
    attachmentPath_ = std::move(path);
    emit attachmentChanged();
}

void FeedbackDetailScreenState::reload()
{
    launch(load());
}

void FeedbackDetailScreenState::send()
{
    if (!sending_)
        launch(sendMessage());
}

bool FeedbackDetailScreenState::sendOnReturn(int modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        return false;
    send();
    return true;
}

void FeedbackDetailScreenState::pickAttachment()
{
    if (!sending_)
        launch(pick());
}

void FeedbackDetailScreenState::clearAttachment()
{
    setAttachment(std::nullopt);
}

void FeedbackDetailScreenState::toggleClosed()
{
    if (!toggling_ && loaded())
        launch(setClosed());
}

void FeedbackDetailScreenState::openImage(const QString& url)
{
    if (!mounted())
        return;
    // The viewer returns nothing; its result is not awaited.
    launch([](Navigator& navigator, QString address) -> QCoro::Task<> {
        auto opening = navigator.push(routes::to(FeedbackImageArgs{std::move(address)}));
        co_await std::move(opening);
    }(navigator(), url));
}

void FeedbackDetailScreenState::goBack()
{
    if (mounted())
        navigator().pop();
}

QCoro::Task<> FeedbackDetailScreenState::load()
{
    auto readingRole = container().read(session_store::sessionStoreProvider).getUserRole();
    const std::optional<QString> role = co_await guarded(readingRole);
    auto fetching = container().read(feedback_api::feedbackApiProvider).detail(feedbackId_);
    try {
        QVariantMap feedback = co_await guarded(fetching);
        isAdmin_ = user_roles::isAdminRole(role.value_or(QString()));
        setFeedback(std::move(feedback));
        if (error_) {
            error_.reset();
            emit errorChanged();
        }
    } catch (const FeedbackException& failure) {
        // A ticket already shown stays shown.
        error_ = failure.message();
        emit errorChanged();
    }
}

QCoro::Task<> FeedbackDetailScreenState::refresh()
{
    try {
        auto loading = load();
        co_await std::move(loading);
    } catch (const ScreenClosed&) {
        // The page closed during the pull.
    }
}

QCoro::Task<> FeedbackDetailScreenState::sendMessage()
{
    const QString content = messageText_.trimmed();
    if (content.isEmpty() && !attachmentPath_)
        co_return;
    // What the field held when send was pressed: text typed meanwhile stays.
    const QString sentText = messageText_;
    setSending(true);
    auto sending = container().read(feedback_api::feedbackApiProvider).sendMessage(feedbackId_, content, attachmentPath_);
    try {
        co_await guarded(sending);
    } catch (const FeedbackException& failure) {
        notices().show(themed_notices::plain(failure.message()));
        setSending(false);
        co_return;
    }
    if (messageText_ == sentText)
        setMessageText(QString());
    setAttachment(std::nullopt);
    auto loading = load();
    co_await std::move(loading);
    if (twoPane_)
        emit changed();
    setSending(false);
}

QCoro::Task<> FeedbackDetailScreenState::setClosed()
{
    const bool wasClosed = isClosed();
    setToggling(true);
    auto setting = container().read(feedback_api::feedbackApiProvider).setClosed(feedbackId_, !wasClosed);
    try {
        QVariantMap changedRecord = co_await guarded(setting);
        // The returned record shows at once; the reload follows.
        setFeedback(std::move(changedRecord));
    } catch (const FeedbackException& failure) {
        notices().show(themed_notices::plain(failure.message()));
        setToggling(false);
        co_return;
    }
    auto loading = load();
    co_await std::move(loading);
    if (twoPane_)
        emit changed();
    setToggling(false);
}

QCoro::Task<> FeedbackDetailScreenState::pick()
{
    ImagePicker* picker = container().services().find<ImagePicker>();
    if (!picker)
        co_return;
    ImagePickOptions options;
    options.multiple = false;
    options.maxWidth = 1280;
    options.quality = 75;
    auto picking = picker->pickImages(options);
    const QStringList picked = co_await guarded(picking);
    if (!picked.isEmpty())
        setAttachment(picked.first());
}
