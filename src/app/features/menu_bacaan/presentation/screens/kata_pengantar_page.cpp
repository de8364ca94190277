/*
 * Loads the introductions when the page state is built, turns each record into a card row, and
 * opens the form on one of them or on an empty one. records_ keeps the raw maps and items_ the
 * rows made from them in the same order, so a row's position is also the index that open() takes.
 * A form that closes with true leads back into the same fetch, which replaces both lists.
 */
#include "kata_pengantar_page.h"

#include "core/navigation/app_routes.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "core/network/http_recipes.h"
#include "features/menu_bacaan/data/kata_pengantar_api.h"
#include "features/menu_bacaan/data/menu_reading.h"
#include "features/menu_bacaan/data/menu_reading_api.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kata_pengantar_page {

QString stripHtmlTags(const QString& text)
{
    // Entities are replaced, not decoded: "<p>A&amp;B</p>" becomes " A B " and, once trimmed, "A
    // B".
    static const QRegularExpression tagOrEntity(u"<[^>]*>|&[^;]+;"_s);
    QString stripped = text;
    stripped.replace(tagOrEntity, u" "_s);
    return stripped.trimmed();
}

QString daysLabel(const QVariantMap& item)
{
    return u"H-"_s + item.value(u"days_before"_s).toString() + u" Sebelum Mulai"_s;
}

} // namespace kata_pengantar_page

KataPengantarCardRow KataPengantarCardRow::of(const QVariantMap& item, int position)
{
    KataPengantarCardRow row;
    // The key names a place in the list, not a record: after a reload "0" is whichever
    // introduction then comes first.
    row.key = QString::number(position);
    row.position = position;
    row.emoji = menu_reading::introductionIcon(item);
    const QString title = item.value(u"title"_s).toString().trimmed();
    row.untitled = title.isEmpty();
    row.title = row.untitled ? kata_pengantar_page::untitled : title;
    row.preview = kata_pengantar_page::stripHtmlTags(item.value(u"content"_s).toString());
    row.daysLabel = kata_pengantar_page::daysLabel(item);
    return row;
}

KataPengantarPageState::KataPengantarPageState(ProviderContainer& container, Navigator& navigator,
                                               NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent)
{
    launch(fetchKataPengantars());
}

KataPengantarPageState::~KataPengantarPageState() = default;

QVariantMap KataPengantarPageState::texts() const
{
    using namespace kata_pengantar_page;
    return {{u"title"_s, title}, {u"empty"_s, emptyText}, {u"add"_s, addLabel}, {u"back"_s, backLabel}};
}

QCoro::Task<> KataPengantarPageState::fetchKataPengantars()
{
    using namespace kata_pengantar_page;
    loading_ = true;
    // The old cards stay in place during a reload, and also after a failed one, since both lists
    // change only on a 200.
    error_.reset();
    emit changed();
    auto loading = menu_reading_api::outcomeOf(kata_pengantar_api::fetch(container()));
    const menu_reading_api::Outcome outcome = co_await guarded(loading);
    const QString base = http_recipes::apiBaseUrl();
    if (!outcome.ok()) {
        error_ = unreachablePrefix + base + u"\nError: "_s + outcome.failure;
    } else if (outcome.status() != 200) {
        error_ = loadFailedPrefix + QString::number(outcome.status()) + u"\nAPI: "_s + base;
    } else {
        // The reply is dereferenced only here, once ok() and the status have been checked.
        records_ = kata_pengantar_api::itemsOf(*outcome.reply);
        QList<KataPengantarCardRow> rows;
        for (int i = 0; i < records_.size(); ++i)
            rows << KataPengantarCardRow::of(records_.at(i), i);
        items_.reset(rows);
    }
    loading_ = false;
    emit changed();
}

void KataPengantarPageState::add()
{
    launch(openForm(std::nullopt));
}

void KataPengantarPageState::open(int position)
{
    // The position comes from the view, so it is checked against the list as it is now.
    if (position < 0 || position >= records_.size())
        return;
    launch(openForm(records_.at(position)));
}

QCoro::Task<> KataPengantarPageState::openForm(std::optional<QVariantMap> item)
{
    auto form = navigator().push(routes::to(TambahKataPengantarArgs{std::move(item)}));
    const QVariant result = co_await guarded(form);
    // A form left without a result yields an invalid QVariant, which toBool() reads as false, so
    // the list is not fetched again.
    if (!result.toBool())
        co_return;
    auto reloading = fetchKataPengantars();
    co_await guarded(reloading);
}

void KataPengantarPageState::back()
{
    // With another page on top, a pop would close that page instead of this one.
    if (navigator().currentPage() == pageId())
        navigator().pop({});
}
