/*
 * Answers searches, lists, counts and totals from the index of one root. Each public function
 * opens a reader, and all but stats turn the user's words into a match expression, build their SQL
 * from shared pieces and bind the values by number. Those numbers are a contract between the
 * pieces: in rows(), ?1 and ?2 are limit and offset, ?3 to ?5 the filter and ?6 the words. When no
 * reader can be opened the result is an empty list, or none where it is optional.
 */
#include "mail/IndexQueryText.h"
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"
#include "mail/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace MailIndex {
namespace {

// bm25 gives better matches smaller numbers, so ascending order puts them first. The rounding
// makes near ties equal: -3.21412 and -3.21438 both count as -3.214, and then the newer message
// wins; the path settles what is still equal.
constexpr const char* rankOrder =
    " ORDER BY round(bm25(fts, 5.0, 2.0, 1.0, 1.0, 1.0), 3), d.ts DESC, d.path";
// The snippets of a list of rows in one pass over the matches: the rowid test is kept from the
// full-text table's own lookup ("+"), so the match is evaluated once, not once per row, and a
// snippet is made only for the rows asked for.
constexpr const char* hitSnippetSql =
    "SELECT rowid, snippet(fts, -1, '', '', '\u2026', 16) FROM fts WHERE fts MATCH ?1 AND "
    "+rowid IN (SELECT value FROM json_each(?2))";
constexpr const char* rowSnippetSql =
    "SELECT rowid, snippet(fts, -1, '', '', '\u2026', 24) FROM fts WHERE fts MATCH ?1 AND "
    "+rowid IN (SELECT value FROM json_each(?2))";

std::shared_ptr<Db> reader(const std::string& root) {
    return openReader(indexPath(root));
}

// Words of a list query: none when the trimmed text is empty (no words), an empty expression
// when words were given but none is usable.
struct Words {
    bool given = false;
    std::optional<std::string> expr;
};

Words listWords(const std::string& query) {
    const std::string trimmed =
        MailParse::Utf8::trimWhitespace(MailParse::Utf8::repair(query).text);
    // Three results are possible: blank text means no words and a list without a match, usable
    // words give an expression, and text such as "!!" sets given without an expression, which
    // callers answer with nothing.
    if (trimmed.empty()) return {};
    return {true, ftsQuery(trimmed)};
}

std::string conditions(const Filter& f) {
    std::string out;
    const auto add = [&](const char* c) { out.append(" AND ").append(c); };
    // Folder "Work" takes in "Work" and "Work/2024" but not "Workshop", whose first five
    // characters are "Works" and not "Work/". Comparing with substr keeps "%" and "_" in a folder
    // name from acting as wildcards.
    if (f.folder) add("(d.folder = ?3 OR substr(d.folder, 1, length(?3) + 1) = ?3 || '/')");
    if (f.from) add("d.ts >= ?4");
    if (f.to) add("d.ts < ?5");
    if (f.onlyAttachments) add("d.att > 0");
    return out;
}

// The FROM, WHERE and ORDER BY of the archive list: ranked with words, else newest first.
std::string listBody(const Words& words, const Filter& filter) {
    if (words.given)
        return " FROM fts JOIN docs d ON d.rowid = fts.rowid WHERE fts MATCH ?6" +
               conditions(filter) + rankOrder;
    return " FROM docs d WHERE 1 = 1" + conditions(filter) + " ORDER BY d.ts DESC, d.path";
}

// Binds just the values whose conditions were added by conditions(), under the same numbers; the
// two functions must change together.
void bindFilter(Stmt& s, const Filter& f) {
    if (f.folder) s.bind(3, *f.folder);
    if (f.from) s.bind(4, *f.from);
    if (f.to) s.bind(5, *f.to);
}

// Steps `s` to its end, handing each row to `take`; a failed last step is noted.
template <class Take> void stepAll(Stmt& s, Take take) {
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        take();
    // Rows taken before a failure are kept, so a result can be shorter than the full answer.
    if (rc != SQLITE_DONE) s.db().note(rc);
}

// Steps `select` (the rowid in column 0) to its end, one item per row, then gives each item the
// snippet of its row when there are words, all with one more statement.
template <class Item, class Make>
std::vector<Item> collect(Db& db, std::unique_ptr<Stmt> select, Make make, const char* snippetSql,
                          const std::optional<std::string>& expr) {
    std::vector<Item> items;
    // Snippets need not come back in the order of the list, so this map leads from a rowid to the
    // position of its item.
    std::unordered_map<std::int64_t, size_t> itemOf;
    std::string rowids = "[";
    stepAll(*select, [&] {
        const std::int64_t rowid = select->int64(0);
        itemOf.emplace(rowid, items.size());
        if (rowids.size() > 1) rowids += ',';
        rowids += std::to_string(rowid);
        items.push_back(make(*select));
    });
    select.reset();
    if (!expr || items.empty()) return items;
    auto snip = db.prepare(snippetSql);
    // A snippet statement that cannot be prepared costs only the snippets; the items are returned
    // with them empty.
    if (!snip) return items;
    snip->bind(1, *expr);
    snip->bind(2, rowids + "]");
    stepAll(*snip, [&] {
        if (const auto it = itemOf.find(snip->int64(0)); it != itemOf.end())
            items[it->second].snippet = collapse(snip->text(1));
    });
    return items;
}

bool fillFilterTable(Db& db, const std::unordered_set<std::string>& paths) {
    // The table lives only as long as the connection. There is no IF NOT EXISTS, so a second call
    // on the same connection fails and returns false.
    if (db.exec("CREATE TEMP TABLE filt(p TEXT PRIMARY KEY)") != SQLITE_OK) return false;
    if (db.exec("BEGIN") != SQLITE_OK) return false;
    auto insert = db.prepare("INSERT OR IGNORE INTO filt(p) VALUES(?1)");
    if (!insert) return false;
    for (const std::string& p : paths) {
        insert->bind(1, p);
        insert->stepWrite();
    }
    insert.reset();
    db.exec("COMMIT");
    return true;
}

} // namespace

std::vector<Hit> search(const std::string& root, const std::string& query,
                        const std::optional<std::unordered_set<std::string>>& paths,
                        std::int64_t limit) {
    if (limit <= 0) return {};
    const std::optional<std::string> expr = ftsQuery(query);
    if (!expr) return {};
    // No set means no restriction, while an empty set allows no path, so nothing can match.
    if (paths && paths->empty()) return {};
    const auto db = reader(root);
    if (!db) return {};
    // Comes before the temporary table is made, because changing this setting drops the temporary
    // tables that exist.
    db->exec("PRAGMA temp_store=MEMORY");
    if (paths && !fillFilterTable(*db, *paths)) return {};

    std::string sql = "SELECT d.rowid, d.path, d.subject, d.from_, d.date, d.folder FROM fts "
                      "JOIN docs d ON d.rowid = fts.rowid WHERE fts MATCH ?1";
    if (paths) sql += " AND d.path IN (SELECT p FROM filt)";
    sql.append(rankOrder).append(" LIMIT ?2");
    auto select = db->prepare(sql);
    if (!select) return {};
    select->bind(1, *expr);
    select->bind(2, std::min(limit, maxHits));

    return collect<Hit>(
        *db, std::move(select),
        [](const Stmt& r) {
            return Hit{r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), {}};
        },
        hitSnippetSql, expr);
}

std::vector<Row> rows(const std::string& root, const std::string& query, const Filter& filter,
                      std::int64_t offset, std::int64_t limit) {
    if (limit <= 0 || offset < 0) return {};
    const auto db = reader(root);
    if (!db) return {};
    const Words words = listWords(query);
    // Must come before the expression is read below, which would be undefined when it holds
    // nothing.
    if (words.given && !words.expr) return {};

    auto select = db->prepare("SELECT d.rowid, d.path, d.subject, d.from_, d.to_, d.date, d.ts, "
                              "d.folder, d.att" +
                              listBody(words, filter) + " LIMIT ?1 OFFSET ?2");
    if (!select) return {};
    select->bind(1, std::min(limit, maxHits));
    select->bind(2, offset);
    bindFilter(*select, filter);
    if (words.given) select->bind(6, *words.expr);

    // Column 0 is the rowid that collect needs, so the fields start at column 1 and follow the
    // order of the SELECT.
    return collect<Row>(
        *db, std::move(select),
        [](const Stmt& r) {
            return Row{r.text(1), r.text(2), r.text(3),  r.text(4), r.text(5),
                       r.real(6), r.text(7), r.int64(8), {}};
        },
        rowSnippetSql, words.expr);
}

std::vector<std::string> paths(const std::string& root, const std::string& query,
                               const Filter& filter) {
    const auto db = reader(root);
    if (!db) return {};
    const Words words = listWords(query);
    if (words.given && !words.expr) return {};
    auto select = db->prepare("SELECT d.path" + listBody(words, filter));
    if (!select) return {};
    bindFilter(*select, filter);
    if (words.given) select->bind(6, *words.expr);
    std::vector<std::string> out;
    stepAll(*select, [&] { out.push_back(select->text(0)); });
    return out;
}

std::optional<std::int64_t> count(const std::string& root, const std::string& query,
                                  const Filter& filter) {
    const auto db = reader(root);
    if (!db) return std::nullopt;
    const Words words = listWords(query);
    // Unusable words match nothing, which is a known count of 0; none is kept for an index that
    // cannot be read.
    if (words.given && !words.expr) return 0;
    std::string sql = words.given ? "SELECT count(*) FROM fts JOIN docs d ON d.rowid = fts.rowid "
                                    "WHERE fts MATCH ?6"
                                  : "SELECT count(*) FROM docs d WHERE 1 = 1";
    sql += conditions(filter);
    auto select = db->prepare(sql);
    if (!select) return std::nullopt;
    bindFilter(*select, filter);
    if (words.given) select->bind(6, *words.expr);
    if (select->stepChecked() != SQLITE_ROW) return std::nullopt;
    return select->int64(0);
}

std::optional<Stats> stats(const std::string& root) {
    const auto db = reader(root);
    if (!db) return std::nullopt;
    // The coalesce calls turn the NULL that sum, min and max give on an empty table into 0. Times
    // of 0 or less are left out of the oldest: with 0, 100 and 300 the oldest is 100 and the
    // newest 300.
    auto totals = db->prepare("SELECT count(*), coalesce(sum(size),0), coalesce(sum(att > 0),0), "
                              "coalesce(min(CASE WHEN ts > 0 THEN ts END),0), "
                              "coalesce(max(ts),0) FROM docs");
    if (!totals || totals->stepChecked() != SQLITE_ROW) return std::nullopt;
    Stats out;
    out.count = totals->int64(0);
    out.bytes = totals->int64(1);
    out.withAttachments = totals->int64(2);
    out.oldest = totals->real(3);
    out.newest = totals->real(4);
    totals.reset();
    auto folders = db->prepare("SELECT folder, count(*) FROM docs GROUP BY folder ORDER BY folder");
    if (folders)
        stepAll(*folders, [&] { out.folders.push_back({folders->text(0), folders->int64(1)}); });
    return out;
}

} // namespace MailIndex
