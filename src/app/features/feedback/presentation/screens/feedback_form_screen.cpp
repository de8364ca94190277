/*
 * Collects a title, a description and screenshots, then creates a ticket from them. Edits go
 * through setters that signal only real changes; picking and sending run as coroutines that
 * suspend while other edits can still arrive. Sending validates first, marks the form busy, and
 * then either unlocks it with an error notice or closes the page.
 */
#include "feedback_form_screen.h"

#include "features/feedback/data/feedback_api.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/image_picker.h"
#include "core/platform/platform_services.h"

namespace form_texts = feedback_form_screen;

FeedbackFormScreenState::FeedbackFormScreenState(ProviderContainer& container, Navigator& navigator,
                                                 NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent)
{
}

FeedbackFormScreenState::~FeedbackFormScreenState() = default;

void FeedbackFormScreenState::setTicketTitle(const QString& text)
{
    // Cuts silently: a pasted title of 160 characters keeps its first 150.
    const QString limited = text.left(form_texts::maxTitleLength);
    if (limited == title_)
        return;
    title_ = limited;
    emit ticketTitleChanged();
}

void FeedbackFormScreenState::setDescription(const QString& text)
{
    const QString limited = text.left(form_texts::maxDescriptionLength);
    if (limited == description_)
        return;
    description_ = limited;
    emit descriptionChanged();
}

QList<QUrl> FeedbackFormScreenState::imageUrls() const
{
    QList<QUrl> urls;
    for (const QString& path : imagePaths_)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void FeedbackFormScreenState::pickImages()
{
    launch(pick());
}

void FeedbackFormScreenState::removeImage(int index)
{
    // Ignores an index that no longer fits the list, which would otherwise be out of range for
    // removeAt().
    if (index < 0 || index >= imagePaths_.size())
        return;
    imagePaths_.removeAt(index);
    emit imagePathsChanged();
}

void FeedbackFormScreenState::submit()
{
    // The busy check sits here and not in send(), so code awaiting send() directly must make it
    // itself.
    if (!submitting_)
        launch(send());
}

void FeedbackFormScreenState::goBack()
{
    if (mounted())
        navigator().pop();
}

void FeedbackFormScreenState::setSubmitting(bool submitting)
{
    if (submitting_ == submitting)
        return;
    submitting_ = submitting;
    emit submittingChanged();
}

QCoro::Task<> FeedbackFormScreenState::pick()
{
    if (!canAddImages())
        co_return;
    // Without a registered picker the tap simply has no effect.
    ImagePicker* picker = container().services().find<ImagePicker>();
    if (!picker)
        co_return;
    ImagePickOptions options;
    options.multiple = true;
    options.maxWidth = 1280;
    options.quality = 75;
    auto picking = picker->pickImages(options);
    const QStringList picked = co_await guarded(picking);
    if (picked.isEmpty())
        co_return;
    // The room is counted now: a thumbnail may have been removed meanwhile.
    const qsizetype room = form_texts::maxImages - imagePaths_.size();
    if (room <= 0 && picked.size() > 0) {
        notices().show(themed_notices::plain(form_texts::tooMany));
        co_return;
    }
    // With 3 images held and 4 picked, room is 2: the first two are added and the notice tells
    // that the rest were left out.
    imagePaths_.append(picked.mid(0, room));
    emit imagePathsChanged();
    if (picked.size() > room)
        notices().show(themed_notices::plain(form_texts::tooMany));
}

QCoro::Task<> FeedbackFormScreenState::send()
{
    // Trimmed before the check, so a title of spaces counts as missing. The fields themselves keep
    // what was typed.
    const QString title = title_.trimmed();
    const QString description = description_.trimmed();
    if (title.isEmpty() || description.isEmpty()) {
        notices().show(themed_notices::plain(form_texts::required));
        co_return;
    }
    setSubmitting(true);
    // The upload walks a copy: thumbnails removed meanwhile still go up.
    auto creating = container().read(feedback_api::feedbackApiProvider).create(title, description, imagePaths_);
    int failures = 0;
    try {
        failures = co_await guarded(creating);
    } catch (const FeedbackException& failure) {
        // Unlocks the form with its contents intact, so the user can try again.
        setSubmitting(false);
        notices().show(themed_notices::plain(failure.message()));
        co_return;
    }
    // Failed images don't fail the ticket; with 2 failures the number is set between the two text
    // halves.
    notices().show(themed_notices::plain(failures == 0 ? form_texts::sent
                                                       : form_texts::partlySentBefore + QString::number(failures) +
                                                             form_texts::partlySentAfter));
    // The busy flag stays set on success, so submit() can't create a second ticket while the page
    // closes.
    navigator().pop(true);
}
