/*
 * Keeps the demo accounts in one in-memory table and answers lookups by bearer token, phone or id.
 * The lookups hand out pointers into the table itself, so a change made through one is seen by the
 * next request. Names and pictures of people without an account come from a second, fixed list,
 * which is asked only when the id is not in the account table.
 */
#include "demo_accounts.h"

#include "demo_storage.h"
#include "fake_api_server.h"

#include <deque>

namespace {

// Demo data only: these accounts exist nowhere but in this local server. A
// deque keeps every account where it is while new ones are added.
std::deque<DemoAccount>& knownAccounts()
{
    static std::deque<DemoAccount> accounts{
        {1, "6281100000001", "Dewi Anggota", "member", "anggota123", "demo-member-token", {}},
        {2, "6281100000002", "Budi Admin", "admin", "admin123", "demo-admin-token", "profile/2.jpg"},
        {3, "6281100000003", "Citra Developer", "developer", "developer123", "demo-developer-token", {}},
    };
    return accounts;
}

// Accounts made while the server runs are numbered from here.
constexpr int firstMadeAccountId = 1001;

struct DemoPerson
{
    int id;
    const char* name;
    const char* picture;  // nullptr: none
};

// The other people of the demo's groups, who have no account here.
const DemoPerson otherPeople[] = {
    {4, "Yohanes Saputra", "profile/4.jpg"}, {5, "Maria Lestari", "profile/5.jpg"},
    {6, "Paulus Hendra", nullptr},           {7, "Rina Undangan", nullptr},
    {8, "Sinta Maharani", nullptr},          {9, "Andreas Wijaya", nullptr},
    {10, "Lukas Pratama", nullptr},          {11, "Tomas Gunawan", nullptr},
};

const DemoPerson* otherPerson(int id)
{
    for (const DemoPerson& person : otherPeople) {
        if (person.id == id)
            return &person;
    }
    return nullptr;
}

} // namespace

DemoAccount* demoAccountOf(const RecordedRequest& request)
{
    const QByteArray authorization = request.header("authorization");
    // The prefix is seven characters long, so a size of 7 means an empty token; it is turned away
    // before the table is searched.
    if (!authorization.startsWith("Bearer ") || authorization.size() == 7)
        return nullptr;
    for (DemoAccount& account : knownAccounts()) {
        if (authorization.mid(7) == account.token)
            return &account;
    }
    return nullptr;
}

int demoAccountIdOf(const RecordedRequest& request)
{
    const DemoAccount* account = demoAccountOf(request);
    // 0 can stand for no account because the ids in the table start at 1.
    return account ? account->id : 0;
}

DemoAccount* demoAccountByPhone(const QString& phone)
{
    for (DemoAccount& account : knownAccounts()) {
        if (account.phone == phone)
            return &account;
    }
    return nullptr;
}

DemoAccount* demoAccountById(int id)
{
    for (DemoAccount& account : knownAccounts()) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

DemoAccount& addDemoAccount(const QString& phone, const QString& name)
{
    // One above the highest id, but at least 1001: with only the built-in ids 1 to 3 the first new
    // account gets 1001, the next 1002.
    int id = firstMadeAccountId;
    for (const DemoAccount& account : knownAccounts())
        id = std::max(id, account.id + 1);
    // The phone is not compared with the table here; of two accounts with one phone,
    // demoAccountByPhone finds the earlier.
    return knownAccounts().emplace_back(
        DemoAccount{id, phone, name, QStringLiteral("member"), {}, "demo-account-token-" + QByteArray::number(id), {}});
}

QJsonObject demoUserRecord(const DemoAccount& account, const RecordedRequest& request)
{
    return QJsonObject{{"id", account.id},
                       {"name", account.name},
                       {"phone", account.phone},
                       {"role", account.role},
                       {"profile_picture", account.picture.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(demoStorageUrl(request, account.picture))}};
}

QString demoPersonName(int id)
{
    if (const DemoAccount* account = demoAccountById(id))
        return account->name;
    if (const DemoPerson* person = otherPerson(id))
        return QString::fromUtf8(person->name);
    // An id in neither list still gets a name, for example "Anggota 42".
    return QStringLiteral("Anggota %1").arg(id);
}

QString demoPersonPicture(int id)
{
    // An account settles the answer even when its picture is empty; the other list is then not
    // asked.
    if (const DemoAccount* account = demoAccountById(id))
        return account->picture;
    const DemoPerson* person = otherPerson(id);
    return person && person->picture ? QString::fromUtf8(person->picture) : QString();
}
