// Name resolution of a word: declaration, host column, keyword, name
// tree, named constants, name scopes, in this order.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "expr/ccg.h"
#include "expr/cdbi.h"
#include "expr/kit.h"
#include "expr/shorttext.h"
#include "textutil/strings.h"
#include "values/kvconst.h"

namespace cev {

namespace {

struct kwent {
    const char* text;
    int code;
};

constexpr kwent kKeywords[] = {
    {"case", T_KEY_CASE},     {"default", T_KEY_DEFAULT}, {"do", T_KEY_DO},         {"else", T_KEY_ELSE},
    {"elseif", T_KEY_ELSEIF}, {"for", T_KEY_FOR},         {"gvar", T_KEY_GVAR},     {"if", T_KEY_IF},
    {"loop", T_KEY_LOOP},     {"param", T_KEY_PARAM},     {"repeat", T_KEY_REPEAT}, {"sub", T_KEY_SUB},
    {"switch", T_KEY_SWITCH}, {"then", T_KEY_THEN},       {"until", T_KEY_UNTIL},   {"var", T_KEY_VAR},
    {"while", T_KEY_WHILE},
};

void keeptext(tok_t* v, const char* text) noexcept { shortcopy(v->text, text ? text : ""); }

constexpr std::uint32_t kConstKinds = CBR_KSN | CBR_KSR | CBR_KPD | CBR_KPC | CBR_KST | CBR_KKV;

// A newline after the line in its field.
void endline(char* line) noexcept {
    const std::size_t n = std::strlen(line);
    line[n] = '\n';
    line[n + 1] = '\0';
}

// The line and a newline into a fixed field.
void setline(char* dst, int size, const char* line) noexcept {
    int n = strncpyl(dst, line, size - 1);
    dst[n++] = '\n';
    dst[n] = '\0';
}

// The name tree's answers for the words this thread has looked up. Every
// word of every compile is looked up in the whole tree, and most words
// (variables, host names) are not in it, so a miss walks every kit; the
// remembered answers make a second look-up of the same word cheap. The
// tree changes only when a kit is installed into a root slot (set-up and
// tests); the answers belong to the slot tops seen when they were taken
// and are dropped as soon as any top differs. The tops are compared again
// only after a kitinstall (kitgeneration). At most kMemoWords words are
// kept; then the memo starts again.
class kitmemo {
public:
    const cbr* find(const char* name) {
        const unsigned gen = kitgeneration();
        if (!valid_ || gen != gen_) {
            if (!sametops()) {
                hits_.clear();
                taketops();
            }
            gen_ = gen;
        }
        // The first search seals the tree; so does every later one.
        kitseal();
        auto it = hits_.find(std::string_view(name));
        if (it != hits_.end()) return it->second;
        const cbr* node = kitfind(name);
        if (hits_.size() >= kMemoWords) hits_.clear();
        hits_.emplace(name, node);
        return node;
    }

private:
    static constexpr std::size_t kMemoWords = 4096;

    // Looked up by the word itself, without making a string of it. A hash
    // of its own also keeps the table from comparing the word with every
    // key while it holds only a few.
    struct wordhash {
        using is_transparent = void;
        // FNV-1a: words are a few characters, too short for a block hash.
        std::size_t operator()(std::string_view w) const noexcept {
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (const char c : w) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
            return static_cast<std::size_t>(h);
        }
    };

    // The top directory of each root slot.
    template <class F>
    static void eachtop(F&& f) {
        const cbr* root = kitroot();
        if (!root || !(root->fl & CBR_DIR)) return;
        const auto* rd = kitrec<kitdir_t>(root);
        const char* at = reinterpret_cast<const char*>(rd->dir);
        for (int i = 0; at && i < rd->maxdir && i < kKitSlots; ++i) {
            const auto* slot = reinterpret_cast<const kitdir_t*>(at);
            f(i, static_cast<const cbr*>(slot->dir));
            at += slot->h.es;
        }
    }
    bool sametops() const {
        if (!valid_) return false;
        bool same = true;
        eachtop([&](int i, const cbr* top) { same = same && tops_[i] == top; });
        return same;
    }
    void taketops() {
        for (auto& t : tops_) t = nullptr;
        eachtop([&](int i, const cbr* top) { tops_[i] = top; });
        valid_ = true;
    }

    const cbr* tops_[kKitSlots] = {};
    bool valid_ = false;
    unsigned gen_ = 0;
    std::unordered_map<std::string, const cbr*, wordhash, std::equal_to<>> hits_;
};

const cbr* treefind(const char* name) noexcept {
    try {
        thread_local kitmemo memo;
        return memo.find(name);
    } catch (...) {
        // Out of memory for the memo: the plain search.
        return kitfind(name);
    }
}

// 3. A keyword (searched from the last entry); false for any other word.
bool askeyword(ccg& cg, tok_t* v, const char* text) noexcept {
    for (int i = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]) - 1; i >= 0; --i) {
        if (shorteq(kKeywords[i].text, text)) {
            cg.settoken(v, kKeywords[i].code, TK_KW);
            keeptext(v, text);
            return true;
        }
    }
    return false;
}

// The name tree's node of a word, else of its base as a numbered name (a
// run of digits at the end, its number through n); null when neither.
const cbr* treenode(const char* text, std::int64_t* n) noexcept {
    const int len = static_cast<int>(std::strlen(text));
    int b = len;
    while (b > 0 && text[b - 1] >= '0' && text[b - 1] <= '9') --b;
    *n = 0;
    for (int i = b; i < len; ++i)
        if (*n < 100000000000LL) *n = *n * 10 + (text[i] - '0');
    const cbr* node = len > 0 && len < 400 ? treefind(text) : nullptr;
    if (!node && b < len && b > 0 && b < 400) {
        char base[400];
        std::memcpy(base, text, static_cast<std::size_t>(b));
        base[b] = '\0';
        const cbr* k = treefind(base);
        if (k && (k->fl & CBR_KLH)) node = k;
    }
    return node;
}

// 4. The name tree: a numbered name inside its range, a kit constant or a
// built-in function; false for anything else.
bool astreename(ccg& cg, tok_t* v, const char* text) noexcept {
    std::int64_t n = 0;
    const cbr* node = treenode(text, &n);
    if (!node) return false;
    if (node->fl & CBR_KLH) {
        const auto* lh = kitrec<kitklh_t>(node);
        if (static_cast<std::int64_t>(lh->lo) + n >= lh->hi) return false;
        cg.settoken(v, T_KONST_SN, TK_SN);
        v->sn = static_cast<std::int32_t>(lh->lo + n);
        return true;
    }
    if (node->fl & kConstKinds)
        cg.settoken(v, T_NMC, TK_REF);
    else if (node->fl & CBR_VRF)
        cg.settoken(v, T_VRF, TK_REF);
    else
        return false;
    v->node = node;
    keeptext(v, text);
    return true;
}

// A text constant, cut to the token's string area.
void konstst(ccg& cg, tok_t* v, const ckv::vst_t& s) noexcept {
    const int w = s.width == 2 || s.width == 4 ? s.width : 1;
    int cnt = s.length < 0 ? 0 : s.length;
    if ((cnt + 1) * w > kTokSt) cnt = kTokSt / w - 1;
    cg.settoken(v, T_KONST_ST, TK_ST);
    std::memset(v->st, 0, sizeof v->st);
    if (s.chars && cnt > 0) std::memcpy(v->st, s.chars, static_cast<std::size_t>(cnt * w));
    v->stcount = cnt;
    v->stwidth = w;
}

// 5. The named-constant tree: an integer, real, address or text constant;
// false for anything else.
bool asnamedconst(ccg& cg, tok_t* v, const char* text) noexcept {
    const ckv::nk_t* nk = nullptr;
    if (!ckv::nkfind(&nk, ckv::nkroot, text, 0) || !nk) return false;
    if (nk->isksn()) {
        cg.settoken(v, T_KONST_SN, TK_SN);
        v->sn = nk->asksn()->vsn;
    } else if (nk->isksr()) {
        cg.settoken(v, T_KONST_SR, TK_SR);
        v->sr = nk->asksr()->vsr;
    } else if (nk->iskpd()) {
        cg.settoken(v, T_KONST_PD, TK_PD);
        v->pd = const_cast<void*>(nk->askpd()->vpd);
    } else if (nk->iskpc()) {
        cg.settoken(v, T_KONST_PC, TK_PC);
        v->pc = nk->askpc()->vpc;
    } else if (nk->iskst()) {
        konstst(cg, v, nk->askst()->vst);
    } else {
        return false;
    }
    return true;
}

// A variable's token with its reference and value lines.
void asvariable(ccg& cg, tok_t* v, const char* text, const char* ref, const char* val, char scope,
                int index) noexcept {
    cg.settoken(v, T_LXPR, TK_ID);
    keeptext(v, text);
    setline(v->ref, static_cast<int>(sizeof v->ref), ref);
    setline(v->val, static_cast<int>(sizeof v->val), val);
    v->scope = scope;
    v->index = index;
}

}  // namespace

int ccg::litident(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    if (!text) text = "";
    // 1. A declaration is open: a new name.
    if (scopes && scopes->candeclare('?')) {
        settoken(v, T_IDENT, TK_ID);
        keeptext(v, text);
        return 0;
    }
    // 2. A host column.
    if (dbi) {
        const int col = dbi->colnum(text);
        if (col != -1) {
            settoken(v, T_DBICOLNO, TK_REF);
            v->col = col;
            return 0;
        }
    }
    if (askeyword(*this, v, text) || astreename(*this, v, text) || asnamedconst(*this, v, text)) return 0;
    // 6. The name scopes.
    sym_t* entry = nullptr;
    int index = -1;
    char letter = '?';
    if (scopes && scopes->find(text, nullptr, &index, &entry, &letter) && entry) {
        // The lines (at most 399 characters) are made in the token's
        // fields, and their newlines put after them there.
        settoken(v, T_LXPR, TK_ID);
        keeptext(v, text);
        entry->asmpair(v->ref, v->val);
        endline(v->ref);
        endline(v->val);
        v->scope = letter;
        v->index = index;
        return 0;
    }
    // 7. Unknown: reported; the parser still gets a variable so that it
    // goes on and reports further errors.
    asvariable(*this, v, text, "$g_r", "$g_v", '?', -1);
    return checklit(v, text, cls, extra, -1, "id", "identifier");
}

}  // namespace cev
