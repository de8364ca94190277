/*
 * Declares the state behind the page for writing a new ticket, together with its texts and limits.
 * The limits are used twice: the setters and the image picking enforce them, and the page reads
 * them through properties. Typed text and picked paths stay in this object until they are sent, so
 * a refused submission loses nothing. Actions called from QML start tasks that can also be awaited
 * directly.
 */
#pragma once

#include "core/navigation/screen_state.h"

#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace feedback_form_screen {
inline const QString title = QStringLiteral("Tambah Kritik & Saran");
inline const QString titleLabel = QStringLiteral("Judul");
inline const QString titleHint = QStringLiteral("Contoh: Tombol absen tidak berfungsi");
inline const QString descriptionLabel = QStringLiteral("Penjelasan");
inline const QString descriptionHint = QStringLiteral("Ceritakan kritik atau saran Anda");
// Spells out the image limit, as tooMany does. Both texts have to change together with maxImages,
// since neither is built from it.
inline const QString screenshotCaption = QStringLiteral("Screenshot (opsional, maks. 5)");
inline const QString addLabel = QStringLiteral("Tambah");
inline const QString submitLabel = QStringLiteral("Kirim");
inline const QString tooMany = QStringLiteral("Maksimal 5 gambar.");
inline const QString required = QStringLiteral("Judul dan penjelasan wajib diisi.");
inline const QString sent = QStringLiteral("Terima kasih! Kritik & saran Anda sudah terkirim.");
// Ends in a space, and partlySentAfter begins with one, because the number of failed images is
// joined in between without further spacing.
inline const QString partlySentBefore = QStringLiteral("Kritik & saran terkirim, tetapi ");
inline const QString partlySentAfter = QStringLiteral(" gambar gagal diunggah (ukuran terlalu besar).");
inline const QString removeImageLabel = QStringLiteral("Hapus gambar");
inline const QString backLabel = QStringLiteral("Kembali");
constexpr int maxImages = 5;
// Counted in QString's UTF-16 units, as left() does, so an emoji outside the basic plane uses up
// two. The same holds for maxDescriptionLength.
constexpr int maxTitleLength = 150;
constexpr int maxDescriptionLength = 5000;
} // namespace feedback_form_screen

// A new feedback ticket: a title, a description and up to five screenshots.
// The page closes with true once the ticket was accepted (also when some
// screenshots could not be uploaded); the back arrow closes it with none.
class FeedbackFormScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString ticketTitle READ ticketTitle WRITE setTicketTitle NOTIFY ticketTitleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QStringList imagePaths READ imagePaths NOTIFY imagePathsChanged)
    Q_PROPERTY(QList<QUrl> imageUrls READ imageUrls NOTIFY imagePathsChanged)
    Q_PROPERTY(bool canAddImages READ canAddImages NOTIFY imagePathsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(int maxTitleLength READ maxTitleLength CONSTANT)
    Q_PROPERTY(int maxDescriptionLength READ maxDescriptionLength CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString titleLabel READ titleLabel CONSTANT)
    Q_PROPERTY(QString titleHint READ titleHint CONSTANT)
    Q_PROPERTY(QString descriptionLabel READ descriptionLabel CONSTANT)
    Q_PROPERTY(QString descriptionHint READ descriptionHint CONSTANT)
    Q_PROPERTY(QString screenshotCaption READ screenshotCaption CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel CONSTANT)
    Q_PROPERTY(QString removeImageLabel READ removeImageLabel CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    FeedbackFormScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                            QObject* parent = nullptr);
    ~FeedbackFormScreenState() override;

    QString ticketTitle() const { return title_; }
    void setTicketTitle(const QString& text);
    QString description() const { return description_; }
    void setDescription(const QString& text);
    // Returns the member itself, so a C++ caller that needs a stable list across an edit must copy
    // it.
    const QStringList& imagePaths() const { return imagePaths_; }
    // Turns the plain paths into file URLs, in the same order, for use where QML expects a URL.
    QList<QUrl> imageUrls() const;
    // With 4 images it is still true, with 5 it turns false. pick() tests it before opening the
    // picker, then counts the room again afterwards.
    bool canAddImages() const { return imagePaths_.size() < feedback_form_screen::maxImages; }
    bool submitting() const { return submitting_; }
    // Gives the page the very number that setTicketTitle() cuts at, so the two can't drift apart.
    int maxTitleLength() const { return feedback_form_screen::maxTitleLength; }
    int maxDescriptionLength() const { return feedback_form_screen::maxDescriptionLength; }

    QString title() const { return feedback_form_screen::title; }
    QString titleLabel() const { return feedback_form_screen::titleLabel; }
    QString titleHint() const { return feedback_form_screen::titleHint; }
    QString descriptionLabel() const { return feedback_form_screen::descriptionLabel; }
    QString descriptionHint() const { return feedback_form_screen::descriptionHint; }
    QString screenshotCaption() const { return feedback_form_screen::screenshotCaption; }
    QString addLabel() const { return feedback_form_screen::addLabel; }
    QString submitLabel() const { return feedback_form_screen::submitLabel; }
    QString removeImageLabel() const { return feedback_form_screen::removeImageLabel; }
    QString backLabel() const { return feedback_form_screen::backLabel; }

    // The add tile: several images from the picker, as many as there is room for.
    Q_INVOKABLE void pickImages();
    // The index is a position in imagePaths. Later images move down by one after a removal, so an
    // index kept from before may then mean another image.
    Q_INVOKABLE void removeImage(int index);
    // "Kirim".
    Q_INVOKABLE void submit();
    Q_INVOKABLE void goBack();

    // The actions as tasks (tests await them).
    QCoro::Task<> pick();
    QCoro::Task<> send();

signals:
    void ticketTitleChanged();
    void descriptionChanged();
    // Also announces imageUrls and canAddImages, as both are computed from the paths.
    void imagePathsChanged();
    void submittingChanged();

private:
    // Emits only when the value changes.
    void setSubmitting(bool submitting);

    // Already cut to the limit but not trimmed; trimming happens on a copy at sending.
    QString title_;
    QString description_;
    // Holds local paths in the order they were picked. pick() is the only place that adds to it,
    // and keeps it at maxImages or fewer.
    QStringList imagePaths_;
    // Set once a submission has passed the check for empty fields, and cleared only when the
    // server call reports a FeedbackException.
    bool submitting_ = false;
};
