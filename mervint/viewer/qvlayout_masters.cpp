// cqvonlyg's lookups in the data masters: the entity's names, the report
// file variant for the entity's kind, the shade's description, the layout
// line's options, and expandentities.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/appobjects.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "viewer/qvlayouts.h"
#include "viewer/qvmaster.h"

namespace {

// The column's text of the current row, or null when the column is missing.
const char* coltext(crecol::cmaster* m, int col) {
    // Null is kept for a missing column only, and a null text from the master becomes "". Callers
    // use the difference to leave an earlier value alone when there is no column.
    if (!m || col < 0) return nullptr;
    const char* s = m->getstr(col);
    return s ? s : "";
}

// The column's text of the current row, "" when the column is missing.
const char* cts(crecol::cmaster* m, int col) {
    const char* s = coltext(m, col);
    return s ? s : "";
}

// 1 when one of the class's prefixes begins the first 19 characters of code.
int hasclassprefix(int cls, const char* code) {
    char head[20];
    strncpyz(head, code ? code : "");
    // The list of class 0, 1, 2 and so on ends at the first null entry. A prefix longer than the
    // 19 characters kept in head can never match.
    for (int i = 0; const char* e = cqvdlg::classentry(cls, i); ++i)
        if (std::strncmp(head, e, std::strlen(e)) == 0) return 1;
    return 0;
}

// Splits text at sep into at most n words of the word buffers; the count.
struct fields {
    // Declared before words because words is constructed over this buffer.
    unsigned char space[8192];
    cwords words;
    int n;
    fields(const char* text, const char* options) : words(space, sizeof space, options) {
        // A null text is split as "". Callers compare n with the field count they need before they
        // use the fields.
        n = words.split(text ? text : "");
    }
    void get(char* dst, int size, int i) const { words.getword(dst, size, i, ""); }
};

}  // namespace

// An index number of 0 or more means that openmasters left that index open. The reset to -1 at the
// end makes a second call do nothing.
void cqvonlyg::closemasters() {
    if (ndxco >= 0 && commaster) commaster->closendx(ndxco);
    if (ndxind >= 0) mindbkgrd.closendx(ndxind);
    if (ndxindpr >= 0) mindproj.closendx(ndxindpr);
    if (ndxreptree >= 0) mreptree.closendx(ndxreptree);
    ndxco = ndxind = ndxindpr = ndxreptree = -1;
}

int cqvonlyg::openmasters(crepview*, int flag) {
    qv::loadcompanies();
    // The company master is not required here: without it the entity can still be found in the
    // index master below.
    if (!flag || !mindbkgrd.isloaded() || !mindproj.isloaded() || !mreptree.isloaded()) {
        closemasters();
        return 0;
    }
    // Indexes of an earlier call are closed first, since the numbers stored below would overwrite
    // the only record of them.
    closemasters();
    crecol::cmaster* co = commaster && commaster->isloaded() ? commaster : nullptr;
    const int rt = mreptree.findndx("reptk1");
    if (rt >= 0 && mreptree.openndx(rt) == 0) ndxreptree = rt;
    if (ndxreptree >= 0) {
        const int col = mreptree.findcol("report_title");
        // When the report code is not in the tree, title keeps its previous text and the entity is
        // still looked up.
        if (col >= 0 && mreptree.find(ndxreptree, code) == 0) strncpyz(title, coltext(&mreptree, col));
    }
    // Entity code -1 stands for a set, which is named by setcode and needs a nonzero aggflag. Any
    // other value is looked up as a company, then as an index.
    if (entitycode == -1) {
        const int ip = mindproj.findndx("indprk1");
        const int gp = mindproj.findcol("industry_gp_code"), nm = mindproj.findcol("industry_name");
        if (aggflag == 0 || ip < 0 || mindproj.openndx(ip) != 0 || gp < 0 || nm < 0) return -1;
        ndxindpr = ip;
        if (mindproj.find(ip, setcode) == 0) {
            // A row whose group code equals its own key is an industry group and shows its
            // industry_name. Any other set shows its code as the name.
            groupflag = streq(coltext(&mindproj, gp), setcode) ? 1 : 0;
            strncpyz(entityname, groupflag ? coltext(&mindproj, nm) : setcode);
        }
        return 0;
    }
    // Cleared before the search, so that it is 1 afterwards only when the code was found in the
    // index master.
    indexflag = 0;
    if (co && co->findcol("co_industry_type") >= 0 && (colconame = co->findcol("company_name")) >= 0) {
        const int k = co->findndx("cobkgk1");
        if (k >= 0 && co->openndx(k) == 0) {
            ndxco = k;
            // Companies come first: a code present in both masters is taken as a company, and the
            // index master is not consulted.
            if (co->find(k, entitycode) == 0) {
                strncpyz(entityname, coltext(co, colconame));
                return 0;
            }
        }
    }
    const int ib = mindbkgrd.findndx("indbkey");
    const int in = mindbkgrd.findcol("index_name");
    if (ib >= 0 && in >= 0 && mindbkgrd.openndx(ib) == 0) {
        ndxind = ib;
        if (mindbkgrd.find(ib, entitycode) == 0) {
            indexflag = 1;
            strncpyz(entityname, coltext(&mindbkgrd, in));
            return 0;
        }
    }
    return -1;
}

int cqvonlyg::reportfile(crepview*, const char* file, const char* sh) {
    cqvdlg* viewer = owner;
    qv::index rl(&mreplist, "replk1");
    // Set before the first exit, so a missing row, or a report that does not depend on the
    // entity's kind, leaves the key at "error".
    strncpyz(reportkey, "error");
    if (!rl.ok() || mreplist.find(rl.ndx(), file ? file : "", sh ? sh : "") != 0) return -1;
    // The key from a column: "error" when the column is missing or empty.
    auto key = [&](const char* col) {
        const char* v = coltext(&mreplist, rl.col(col));
        strncpyz(reportkey, v && *v ? v : "error");
    };
    auto help = [&](const char* col) {
        // Unlike key, this passes on an empty text too; only a missing column leaves the help code
        // as it was.
        const char* v = coltext(&mreplist, rl.col(col));
        if (v && viewer) viewer->sethelpcode(v);
    };
    // An index has its own report file column, so neither the class prefixes nor the company type
    // matter for it.
    if (indexflag) {
        key("indices_rep_filename");
        help("nf_helpcode");
        return 0;
    }
    // With aggflag set, the report varies by type only if its code has a class 2 prefix; with
    // aggflag clear, only if it has none. A class 3 prefix makes it vary in both cases.
    int depends = aggflag ? hasclassprefix(2, code) : !hasclassprefix(2, code);
    if (!depends) depends = hasclassprefix(3, code);
    if (!depends) return 0;

    qv::loadcompanies();
    int bytype = 0;
    // Stays -1 for a set or when no type is found, which leads to the default case of the switch.
    cotype = -1;
    if (aggflag == 0 && !indexflag) {
        char info[40] = "";
        {
            // The shade may name an information type. It is the second part of the key in the next
            // lookup, so a company can have a different industry type for each information type.
            qv::index sh1(&mmrshade, "mrshak1");
            const int it = sh1.col("mrshade_info_type");
            if (sh1.ok() && it >= 0 && mmrshade.find(sh1.ndx(), sh ? sh : "") == 0)
                strncpyz(info, coltext(&mmrshade, it));
        }
        qv::index ct(&mcoindtype, "coindtpk");
        const int cit = ct.col("cit_industry_type");
        if (info[0] && ct.ok() && cit >= 0 && mcoindtype.find(ct.ndx(), entitycode, info) == 0) {
            cotype = mcoindtype.getsi(cit);
            // Records that the type came from the shade's information type and not from the
            // company's own row; the key gets its prefix below for that reason.
            bytype = 1;
        } else {
            // The company's own type, from its row of the company master.
            qv::index k(commaster, "cobkgk1");
            const int ty = k.col("co_industry_type");
            if (k.ok() && ty >= 0 && commaster->find(k.ndx(), entitycode) == 0) cotype = commaster->getsi(ty);
        }
    }
    switch (cotype) {
    case 1:
        key("non_fin_cos_rep_filename");
        help("nf_helpcode");
        break;
    case 2:
        key("non_bkg_fin_cos_rep_filename");
        help("non_bkg_fin_helpcode");
        break;
    case 3:
        key("bkg_cos_rep_filename");
        // This column, when present, replaces the key just taken from bkg_cos_rep_filename, even
        // with an empty text.
        if (const char* fin = coltext(&mreplist, rl.col("fin_cos_rep_filename"))) strncpyz(reportkey, fin);
        help("bkg_helpcode");
        break;
    default:
        // Uses the same column as case 1, but an empty text gives an empty key here, where case 1
        // gives "error".
        if (const char* v = coltext(&mreplist, rl.col("non_fin_cos_rep_filename"))) strncpyz(reportkey, v);
        help("nf_helpcode");
        break;
    }
    if (bytype && reportkey[0]) {
        // The prefixed key of "abc" is "1_abc". With kkey at 260, a key of up to 257 characters
        // still fits with the prefix and the terminator.
        char k[kkey];
        // A key cut short would name another report: none then.
        if (std::snprintf(k, sizeof k, "%d_%s", 1, reportkey) < static_cast<int>(sizeof k))
            strncpyz(reportkey, k);
        else
            reportkey[0] = 0;
    }
    return 0;
}

int cqvonlyg::shadedesc(char* buf, int size, const char* sh) {
    // On each -1 buf is left untouched, so the caller has to initialise it.
    if (!buf || size <= 0 || !sh || !*sh || strieq(sh, "DEF")) return -1;
    qv::index ix(&mmrshade, "mrshak1");
    const int gp = ix.col("report_option_gp_name"), op = ix.col("report_option_name");
    if (!ix.ok() || gp < 0 || op < 0 || mmrshade.find(ix.ndx(), sh) != 0) return -1;
    // Group "A" and option "B" give " (A-B)". The leading space lets init append the text directly
    // to the title.
    std::snprintf(buf, static_cast<std::size_t>(size), " (%s-%s)", coltext(&mmrshade, gp),
                  coltext(&mmrshade, op));
    return 0;
}

// ---- the layout line's options -------------------------------------------------------------------------

int cqvonlyg::lookupreport(const char* text) {
    fields f(text, "pd | word 20 wosp 2000");
    if (f.n != 3 || !mreplist.isloaded() || !mreptree.isloaded()) return -1;
    char kind[200], unique[200], sh[200];
    f.get(kind, sizeof kind, 0);
    f.get(unique, sizeof unique, 1);
    f.get(sh, sizeof sh, 2);
    // Any first field other than ZANT means a user report. It is not looked up: it gets a fixed
    // code and the shade DEF, and the second field serves as both user name and title.
    if (!strieq(kind, "ZANT")) {
        userflag = 1;
        strncpyz(code, "9910000000");
        strncpyz(username, unique);
        strncpyz(title, unique);
        strncpyz(shade, "DEF");
        return 0;
    }
    qv::index l2(&mreplist, "replk2");
    qv::index t2(&mreptree, "reptk2");
    if (!l2.ok() || !t2.ok()) return -1;
    const int un = l2.col("replist_unique_name"), fl = l2.col("replist_flag"),
              rc = l2.col("replist_report_code");
    const int fn = t2.col("reptree_filename"), tt = t2.col("report_title"), cd = t2.col("report_code");
    // findge only positions at the first key not below unique, so each row is checked again for
    // name and flag. Rows that differ are skipped, not taken as the end of the search.
    for (int r = mreplist.findge(l2.ndx(), unique, "", ""); r == 0; r = mreplist.next(l2.ndx())) {
        const char* u = coltext(&mreplist, un);
        const char* f2 = coltext(&mreplist, fl);
        if (!u || !f2 || !strieq(u, unique) || !strieq(f2, sh)) continue;
        char file[200];
        strncpyz(file, cts(&mreplist, rc));
        // The row's report code has to equal the file name in the report tree, ignoring case,
        // since findge may stop at a later key. Only the first matching list row is tried.
        if (mreptree.findge(t2.ndx(), file, "") == 0 && coltext(&mreptree, fn) &&
            strieq(coltext(&mreptree, fn), file)) {
            strncpyz(title, cts(&mreptree, tt));
            if (const char* c = coltext(&mreptree, cd); c && *c) strncpyz(code, c);
            if (sh[0]) strncpyz(shade, sh);
            return code[0] ? 0 : -1;
        }
        break;
    }
    return -1;
}

int cqvonlyg::lookupentity(int kind, const char* codetext, char* ent, int entsize, char* caption,
                           int capsize) {
    // Both texts are still empty on every -1 return. On success ent has the form "flag|name|code"
    // that setentity accepts.
    ent[0] = caption[0] = 0;
    qv::loadcompanies();
    if (!codetext || !*codetext || !mindproj.isloaded() || !mindbkgrd.isloaded()) return -1;
    qv::index p3(&mindproj, "indprk3");
    if (kind == 0) {
        qv::index k(commaster, "cobkgk1");
        const int nm = k.col("company_name");
        if (!k.ok() || nm < 0 || k.col("co_industry_type") < 0) return -1;
        if (commaster->find(k.ndx(), static_cast<std::int32_t>(std::strtol(codetext, nullptr, 10))) != 0)
            return -1;
        // The number is used only for the search; the entity text carries the code as it was
        // given.
        std::snprintf(ent, static_cast<std::size_t>(entsize), "0|%s|%s", coltext(commaster, nm), codetext);
        std::snprintf(caption, static_cast<std::size_t>(capsize), "Company - %s", coltext(commaster, nm));
        return 0;
    }
    if (kind == 2) {
        fields f(codetext, "pd | word 20 wosp 2000");
        char first[200], second[200];
        f.get(first, sizeof first, 0);
        f.get(second, sizeof second, 1);
        if (f.n != 2 || !second[0]) return -1;
        if (strieq(first, "USER")) {
            // A user set is accepted without a lookup, and its name is cut at the first dot:
            // "USER|mine.x" gives "1|mine(U)|mine" and the caption "Set - mine".
            second[std::strcspn(second, ".")] = 0;
            std::snprintf(ent, static_cast<std::size_t>(entsize), "1|%s(U)|%s", second, second);
            std::snprintf(caption, static_cast<std::size_t>(capsize), "Set - %s", second);
            return 0;
        }
        const int mq = p3.col("ind_mqvname"), nm = p3.col("industry_name"), gp = p3.col("industry_gp_code");
        // findge may land on the next higher name, so the row counts only if its name equals the
        // one asked for.
        if (!p3.ok() || mq < 0 || mindproj.findge(p3.ndx(), second, "") != 0 ||
            !strieq(coltext(&mindproj, mq), second))
            return -1;
        std::snprintf(ent, static_cast<std::size_t>(entsize), "1|%s|%s", cts(&mindproj, nm),
                      cts(&mindproj, gp));
        std::snprintf(caption, static_cast<std::size_t>(capsize), "Set - %s", cts(&mindproj, nm));
        return 0;
    }
    const int mq = p3.col("ind_mqvname"), wt = p3.col("mktcap_wt_index_code");
    if (!p3.ok() || mq < 0 || wt < 0 || mindproj.findge(p3.ndx(), codetext, "") != 0 ||
        !strieq(coltext(&mindproj, mq), codetext))
        return -1;
    // An index is found in two steps: the industry row gives the number of its index, and that
    // number is the key into the index master.
    const std::int32_t ic = mindproj.getsl(wt);
    qv::index ib(&mindbkgrd, "indbkey");
    const int nm = ib.col("index_name"), cd = ib.col("index_code");
    if (!ib.ok() || nm < 0 || mindbkgrd.find(ib.ndx(), ic) != 0) return -1;
    // reportfile reads this flag to choose the report file for indices.
    indexflag = 1;
    std::snprintf(ent, static_cast<std::size_t>(entsize), "0|%s|%d", coltext(&mindbkgrd, nm),
                  cd >= 0 ? static_cast<std::int32_t>(mindbkgrd.getsl(cd)) : ic);
    std::snprintf(caption, static_cast<std::size_t>(capsize), "Index - %s", coltext(&mindbkgrd, nm));
    return 0;
}

int cqvonlyg::init(crepview* v, const char* options) {
    if (!options || !*options) return 0;
    // Without an owner the kind is 0, so the options are parsed but no report or entity is looked
    // up and no caption is set.
    const int kind = owner ? owner->getlayout() : 0;
    int rc = 0;
    char cotext[200] = "", field[400];
    int cokind = 0;
    char desc[200] = "";
    cparse p;
    p.set(options);
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-report_code", field)) {
            if (field[0] && kind >= 1 && kind <= 6) {
                if (lookupreport(field) != 0)
                    rc = -1;
                else if (shade[0])
                    shadedesc(desc, sizeof desc, shade);
            }
        } else if (p.keyfield("-cocode", cotext)) {
        } else if (p.key("-iscompany")) {
            // Despite the option's name this is a kind, not a yes or no: 0 is a company, 2 a set,
            // and other values an index.
            cokind = p.getint();
        } else {
            // Moves past text that is no known option, so that the loop goes on.
            p.step();
        }
    }
    char entcap[200] = "";
    // Done after the loop because -cocode and -iscompany may come in either order. For these
    // layouts a missing -cocode is a failure.
    if (rc == 0 && (kind == 13 || kind == 2 || kind == 3 || kind == 9 || kind == 14)) {
        char ent[200];
        if (lookupentity(cokind, cotext, ent, sizeof ent, entcap, sizeof entcap) != 0 || !ent[0])
            rc = -1;
        else
            setentity(v, ent);
    }
    if (rc == 0 && owner) {
        // Stays empty for the layouts without a report text, such as 13, whose caption then shows
        // only the entity.
        char part[600] = "";
        if (kind == 1 || kind == 4 || kind == 5 || kind == 6)
            std::snprintf(part, sizeof part, "Report - %s%s", title, desc);
        else if (kind == 2 || kind == 3)
            std::snprintf(part, sizeof part, "Report %s%s", title, desc);
        owner->setcaption("Report Viewer:", "Report list", "Report display", part, entcap);
    }
    return rc;
}

// ---- expandentities
// ----------------------------------------------------------------------------------------

int expandentities(char* out, int size, const char* selection) {
    if (!out || size <= 0 || !selection || !*selection) return -1;
    out[0] = 0;
    qv::loadcompanies();
    fields items(selection, "pd @ word 200 wosp 2000");
    int rc = 0;
    int len = 0;
    for (int i = 0; i < items.n && i < 200; ++i) {
        char item[400];
        items.get(item, sizeof item, i);
        fields f(item, "pd | word 20 wosp 400");
        if (f.n != 2) {
            // A malformed item is skipped and does not end the loop; a later good item sets the
            // result back to 0.
            rc = -1;
            continue;
        }
        char flag[40], code[260], text[800] = "";
        f.get(flag, sizeof flag, 0);
        f.get(code, sizeof code, 1);
        if (std::atoi(flag) != 0) {
            rc = -1;
            // This fallback is written even when the set is not found, so the set stays in the
            // output although rc is -1.
            std::snprintf(text, sizeof text, "1|%s|%s", code, code);
            qv::index ix(&mindproj, "indprk1");
            const int gp = ix.col("industry_gp_code"), nm = ix.col("industry_name");
            if (ix.ok() && mindproj.find(ix.ndx(), code) == 0) {
                rc = 0;
                const char* g = coltext(&mindproj, gp);
                // For "1|ABC", a row with group code ABC and name Steel gives "1|Steel|ABC"; with
                // another group code the text stays "1|ABC|ABC".
                if (g && strieq(g, code))
                    std::snprintf(text, sizeof text, "1|%s|%s", cts(&mindproj, nm), code);
            }
        } else {
            rc = -1;
            const std::int32_t c = static_cast<std::int32_t>(std::strtol(code, nullptr, 10));
            qv::index k(commaster, "cobkgk1");
            if (k.ok() && k.col("co_industry_type") >= 0 && commaster->find(k.ndx(), c) == 0) {
                std::snprintf(text, sizeof text, "0|%s|%s", k.text(k.col("company_name")), code);
                rc = 0;
            } else {
                // Tried only when the company lookup fails, the same order as in openmasters.
                qv::index b(&mindbkgrd, "indbkey");
                if (b.ok() && mindbkgrd.find(b.ndx(), c) == 0) {
                    std::snprintf(text, sizeof text, "0|%s|%s", b.text(b.col("index_name")), code);
                    rc = 0;
                }
            }
        }
        // A company or index code found in neither master has no text and is left out, unlike an
        // unknown set.
        if (!text[0]) continue;
        const int add = static_cast<int>(std::strlen(text)) + (len ? 1 : 0);
        // With size 100 the output may grow to 79 characters at most. Since a text that passes
        // fits whole, snprintf never cuts it and len stays the true length.
        if (len + add >= size - 20) break;
        len += std::snprintf(out + len, static_cast<std::size_t>(size - len), "%s%s", len ? "@" : "", text);
    }
    return rc;
}
