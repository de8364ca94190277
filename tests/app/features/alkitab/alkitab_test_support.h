#pragma once

// Helpers shared by the scripture reader's tests: a task run to its end with
// its outcome as one comparable text, and short descriptions of records.

#include "task_runner.h"

#include "core/utils/app_exception.h"
#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QStringList>
#include <QTest>

#include <optional>
#include <type_traits>

namespace alkitab_test {

// The end of a task: "ok" or "ok <value>" (the value described by
// `describe`), "alkitab <message>" (AlkitabApiException), "archive <message>"
// (ArchiveApiException), "other <message>".
template <typename T, typename Describe>
QString outcomeOf(QCoro::Task<T> task, Describe describe)
{
    auto outcome = startTask(std::move(task));
    if (!QTest::qWaitFor([&] { return outcome->done; }, 10000))
        return QStringLiteral("did not finish");
    try {
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (std::is_void_v<T>) {
            return QStringLiteral("ok");
        } else {
            const QString text = describe(*outcome->value);
            return text.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + text;
        }
    } catch (const AlkitabApiException& e) {
        return QStringLiteral("alkitab ") + e.message();
    } catch (const ArchiveApiException& e) {
        return QStringLiteral("archive ") + e.message();
    } catch (const AppException& e) {
        return QStringLiteral("other ") + e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("other ") + QString::fromUtf8(e.what());
    }
}

inline QString describeVerse(const ScriptureVerse& v)
{
    return QStringLiteral("%1:%2:%3:%4:t=%5:p=%6")
        .arg(v.id)
        .arg(v.chapter, v.verse, v.text, v.title.value_or(QStringLiteral("-")), v.isNewParagraph ? "1" : "0");
}

inline QString describeHistory(const UserReadingHistory& h)
{
    return QStringLiteral("%1/%2/%3 %4").arg(h.scriptureTypeId).arg(h.bookId).arg(h.chapter, h.name.value_or("-"));
}

inline QString describeHighlight(const UserHighlight& h)
{
    return QStringLiteral("%1:%2:%3:%4").arg(h.id, h.verses.join(','), h.color, h.abbr.value_or("-"));
}

} // namespace alkitab_test
