/*
 * Builds and reads one binary cache file: a header, folder records, message records, then a pool
 * of text. write() sorts both lists by id, moves the names into the pool and leaves an offset and
 * a length for each in its record, then has QuickFiles::writeAtomic put the file in place. Reader
 * maps the file when its magic, table stamp and sizes agree; its lookups copy records out of the
 * mapping and turn offsets back into text through text(). Call usable() first, since factsFrom()
 * and next() read through the mapping without testing for it.
 */
#include "standin/quick/IdIndex.h"

#include "base/TemporaryNames.h"
#include "standin/quick/QuickFiles.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IdIndex {

// Stored as it lies in memory, 8 + 6 * 4 = 32 bytes without padding. It stays outside the unnamed
// namespace because the header declares it for Reader::folderOf().
struct FolderRecord {
    int64_t id;
    uint32_t rows, flags, accountOffset, accountLength, dirOffset, dirLength;
};

namespace {

// Reader compares all eight bytes, so a change to the layout of the header or a record needs a new
// value here; otherwise an older file could be read with its fields in the wrong places.
constexpr char kMagic[8] = {'D', 'V', 'I', 'D', 'X', '0', '0', '2'};
// The first pair are bits of a folder's flags and the second of a message's, so the values may
// coincide. A usable deleted items folder stores 1 | 2 = 3.
constexpr uint32_t kUsableDir = 1, kDeletedItems = 2, kDamaged = 1, kCleanBase = 2;

struct Header {
    char magic[8];
    Stamp table;
    Stamp facts;
    int64_t next;
    uint64_t folders, messages, strings;
};
struct MessageRecord {
    int64_t id, folder;
    uint32_t rows, flags, baseOffset, baseLength, factsOffset, factsLength;
};

template <typename T> void append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The record with `id` among `count` records sorted by id that start at `base`.
template <typename Record>
std::optional<Record> find(const unsigned char* base, uint64_t count, int64_t id) {
    // The id is sought in the half-open range from low to high. With ids 5, 9 and 12 and a search
    // for 12, mid is 1, 9 is too small, low becomes 2 and the next probe matches. A count of 0
    // skips the loop.
    uint64_t low = 0, high = count;
    while (low < high) {
        const uint64_t mid = low + (high - low) / 2;
        Record r;
        std::memcpy(&r, base + mid * sizeof(Record), sizeof r);
        if (r.id == id) return r;
        if (r.id < id)
            low = mid + 1;
        else
            high = mid;
    }
    return std::nullopt;
}

} // namespace

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The change time and inode matter beside size and modification time: an edit that keeps the
    // size and sets the modification time back still moves the change time.
    return Stamp{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), st.st_mtim.tv_sec,
                 st.st_mtim.tv_nsec,  st.st_ctim.tv_sec,   st.st_ctim.tv_nsec};
}

bool write(const std::string& path, const Stamp& table, const Stamp& facts, int64_t next,
           std::vector<Folder> folders, std::vector<Message> messages) {
    const auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };
    std::sort(folders.begin(), folders.end(), byId);
    std::sort(messages.begin(), messages.end(), byId);
    std::string strings;
    // Appends a text to the pool and notes where it went, counted from the start of the pool:
    // "abc" then "de" give offset 0, length 3 and offset 3, length 2.
    const auto place = [&](const std::string& text, uint32_t& offset, uint32_t& length) {
        offset = uint32_t(strings.size());
        length = uint32_t(text.size());
        strings += text;
    };
    std::string out;
    Header header{{}, table, facts, next, folders.size(), messages.size(), 0};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    std::string records;
    for (const Folder& f : folders) {
        FolderRecord r{
            f.id, f.rows, (f.usableDir ? kUsableDir : 0) | (f.deletedItems ? kDeletedItems : 0),
            0,    0,      0,
            0};
        place(f.accountDir, r.accountOffset, r.accountLength);
        place(f.dirName, r.dirOffset, r.dirLength);
        append(records, r);
    }
    for (const Message& m : messages) {
        MessageRecord r{
            m.id, m.folder, m.rows, (m.damaged ? kDamaged : 0) | (m.cleanBase ? kCleanBase : 0),
            0,    0,        0,      0};
        place(m.base, r.baseOffset, r.baseLength);
        place(m.facts, r.factsOffset, r.factsLength);
        append(records, r);
    }
    // Offsets and lengths were narrowed to 32 bits above. They are exact only if the whole pool
    // fits, so a larger one is given up here before anything reaches the disk.
    if (strings.size() > UINT32_MAX) return false;
    header.strings = strings.size();
    append(out, header);
    out += records;
    out += strings;

    TemporaryNames::sweepAtomicWrites(path);
    return QuickFiles::writeAtomic(path, out, 0644);
}

Reader::Reader(const std::string& path, const Stamp& table) {
    // Without O_NONBLOCK, opening a FIFO under this name would wait for a writer; this way the
    // regular file test below gets to refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    Header h{};
    const bool fits = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      size_t(st.st_size) >= sizeof h &&
                      ::pread(fd, &h, sizeof h, 0) == ssize_t(sizeof h) &&
                      std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.table == table;
    const uint64_t size = uint64_t(st.st_size);
    // Counts from a damaged file must not reach past its end.
    const bool whole = fits && h.folders <= size / sizeof(FolderRecord) &&
                       h.messages <= size / sizeof(MessageRecord) &&
                       sizeof h + h.folders * sizeof(FolderRecord) +
                               h.messages * sizeof(MessageRecord) + h.strings ==
                           size;
    void* map = whole ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    // Leaving early keeps data_ null, which is what usable() reports and what tells the destructor
    // there is nothing to unmap. A successful mapping outlives the closed descriptor.
    if (map == MAP_FAILED) return;
    data_ = static_cast<const unsigned char*>(map);
    size_ = size;
    folders_ = h.folders;
    messages_ = h.messages;
    strings_ = h.strings;
}

Reader::~Reader() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
}

bool Reader::factsFrom(const Stamp& facts) const {
    Header h;
    std::memcpy(&h, data_, sizeof h);
    return h.facts == facts;
}

int64_t Reader::next() const {
    Header h;
    std::memcpy(&h, data_, sizeof h);
    return h.next;
}

std::optional<std::string_view> Reader::text(uint32_t offset, uint32_t length) const {
    // The sum is taken in 64 bits so that it cannot wrap. In a pool of 10 bytes, offset 8 with
    // length 2 passes and length 3 is refused.
    if (uint64_t(offset) + length > strings_) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(data_) + (size_ - strings_) + offset,
                            length);
}

// None stands both for an id that is absent and for a record whose names do not fit the pool;
// message() keeps the two apart through its damaged flag.
std::optional<Folder> Reader::folder(int64_t id) const {
    const auto r = find<FolderRecord>(data_ + sizeof(Header), folders_, id);
    if (!r) return std::nullopt;
    return folderOf(*r);
}

std::optional<std::vector<Folder>> Reader::folders() const {
    std::vector<Folder> out;
    for (uint64_t i = 0; i < folders_; ++i) {
        FolderRecord r;
        std::memcpy(&r, data_ + sizeof(Header) + i * sizeof r, sizeof r);
        auto f = folderOf(r);
        if (!f) return std::nullopt;
        out.push_back(std::move(*f));
    }
    return out;
}

std::optional<Folder> Reader::folderOf(const FolderRecord& r) const {
    const auto account = text(r.accountOffset, r.accountLength);
    const auto dir = text(r.dirOffset, r.dirLength);
    if (!account || !dir) return std::nullopt;
    return Folder{r.id,
                  r.rows,
                  (r.flags & kUsableDir) != 0,
                  (r.flags & kDeletedItems) != 0,
                  std::string(*account),
                  std::string(*dir)};
}

// The message records follow the last folder record: with a 152-byte header and 3 folders they
// start at 152 + 96 = 248.
const unsigned char* Reader::messageRecords() const {
    return data_ + sizeof(Header) + folders_ * sizeof(FolderRecord);
}

std::vector<int64_t> Reader::idsIn(const std::set<int64_t>& folders) const {
    std::vector<int64_t> ids;
    for (uint64_t i = 0; i < messages_; ++i) {
        MessageRecord r;
        std::memcpy(&r, messageRecords() + i * sizeof r, sizeof r);
        // The records are sorted by id, not folder, so all are scanned. One with several rows
        // names only the folder of its first row, hence it is listed whatever folder that is.
        if (folders.count(r.folder) > 0 || r.rows > 1 || (r.flags & kDamaged) != 0)
            ids.push_back(r.id);
    }
    return ids;
}

std::optional<Message> Reader::message(int64_t id, bool withFacts) const {
    const auto r = find<MessageRecord>(messageRecords(), messages_, id);
    if (!r) return std::nullopt;
    // A name reaching past the file is damage: the row then tells nothing.
    const auto base = text(r->baseOffset, r->baseLength);
    // When the facts are not wanted this is an empty text rather than none, so skipping them does
    // not mark the message as damaged below.
    const auto facts = withFacts ? text(r->factsOffset, r->factsLength) : std::string_view();
    return Message{r->id,
                   r->rows,
                   !base || !facts || (r->flags & kDamaged) != 0,
                   (r->flags & kCleanBase) != 0,
                   r->folder,
                   std::string(base.value_or(std::string_view())),
                   std::string(facts.value_or(std::string_view()))};
}

} // namespace IdIndex
