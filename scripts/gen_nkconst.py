#!/usr/bin/env python3
"""Generates libs/values/kvconst_gen.h and kvconst_gen.cpp: the sections of
the named-constant tree whose contents are families of Windows constants or
X11 colours, plus the long regular lists (WM_USER0..200, the combined O_
open-flag names).

Sources (public, read for names and values only; nothing else is copied):
  - the Windows SDK declarations as shipped in the mingw-w64 headers
    (Debian package mingw-w64-common, /usr/share/mingw-w64/include);
  - the X11 colour list rgb.txt (/usr/share/X11/rgb.txt).

Usage: scripts/gen_nkconst.py [--include DIR] [--rgb FILE] [--out DIR] [--check]
Not run by the build; rerun by hand and commit the output. `scripts/setup
--gen` installs both sources. With --check the output goes to --out (the
build tree) and is compared with the committed files; the exit status is 0
when they are the same, 1 when they differ and 77 (skipped) when a source is
not installed. The CTest test gen_nkconst runs that check.

Choices where the public sources and the sections' fixed counts differ
(each section must hold exactly the count below):
  * Families are taken in the order listed per section, each in header file
    order; a name already taken in the section is skipped. The A/W variants
    of mingw are resolved to the ANSI (A) names, as the single-byte build
    used them. Values are cut to 32 bits (two's complement), as the
    headers' LONG/DWORD values are in that build.
  * Where the families hold more names than the count, the list is cut at
    the count (the last family loses its tail); the generator prints how
    many names each cut dropped.
  * nk.lwwmname holds one name per message number 0..1024 (the count 1025
    is exactly that range): the first WM_, then LB_, EM_, CB_, MN_, SBM_,
    BM_, STM_, MM_ name of that number; a number no header names gets
    "WM_0x%04X".
  * nk.lsoket takes the winsock 1 families; AF_/PF_ names above AF_MAX (22)
    are left out; SO_ options fill what the fixed names leave of 78.
  * X11 colours: every single-word name of rgb.txt with its first letter
    upper-cased (grey spellings kept, they are names of their own), then the
    names of the newer X11 list that this rgb.txt lacks (web and X11 gray,
    green, maroon, purple, the CSS additions), then GrayW and GreyW
    (0x808080) and GrayX and GreyX (0xBEBEBE); Gray itself is 0x808080.
    With the rgb.txt of Debian's x11-common that is 681 names: the list is
    filled up with the same W/X pattern for Green, Maroon and Purple, in
    that order, and cut at 683 (GreenW and GreenX are the ones kept).
"""
import argparse
import itertools
import os
import re
import sys

DEF = re.compile(r'^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)\s+(.*?)\s*$')
CASTS = (r'\(\s*(?:UINT|INT|DWORD|LONG|ULONG|WORD|SHORT|USHORT|BYTE|int|long|unsigned|'
         r'unsigned int|unsigned long|LPSTR|LPTSTR|LPWSTR|ULONG_PTR|LONG_PTR|UINT_PTR|'
         r'INT_PTR|WPARAM|LPARAM|HWND|HANDLE|u_long|u_int|u_short|SOCKET|WINBOOL|BOOL|'
         r'HRESULT|HMENU)\s*\)')


class Headers:
    def __init__(self, inc):
        self.inc = inc
        self.files = {}
        self.table = {}
        self.cache = {}

    def defs(self, f):
        if f not in self.files:
            txt = open(os.path.join(self.inc, f), errors='replace').read()
            txt = re.sub(r'/\*.*?\*/', ' ', txt, flags=re.S).replace('\\\n', ' ')
            out = []
            for line in txt.split('\n'):
                m = DEF.match(line.split('//')[0])
                if m:
                    out.append((m.group(1), m.group(2)))
                    self.table.setdefault(m.group(1), m.group(2))
            self.files[f] = out
        return self.files[f]

    def value(self, name, depth=0):
        if name in self.cache:
            return self.cache[name]
        if depth > 30 or name not in self.table:
            return None
        e = self.table[name]
        e = re.sub(r'__MINGW_NAME_U?AW\s*\(\s*(\w+)\s*\)', r'\1A', e)
        e = re.sub(r'__MSABI_LONG\s*\(([^()]*)\)', r'(\1)', e)
        e = re.sub(r'MAKEINTRESOURCE[AW]?\s*\(([^()]*)\)', r'(\1)', e)
        e = re.sub(CASTS, '', e)
        e = re.sub(r'\b(0[xX][0-9A-Fa-f]+|\d+)[uUlL]+\b', r'\1', e)

        def rep(m):
            t = m.group(0)
            if re.fullmatch(r'0[xX][0-9A-Fa-f]+|\d+', t):
                return t
            v = self.value(t, depth + 1)
            if v is None:
                raise KeyError(t)
            return '(%d)' % v
        try:
            e2 = re.sub(r'\b[A-Za-z_][A-Za-z0-9_]*\b', rep, e)
            if not e2.strip() or not re.fullmatch(r'[0-9xXa-fA-F()+\-*|&~<> ]*', e2):
                return None
            v = eval(e2, {}, {})
        except Exception:
            return None
        if not isinstance(v, int):
            return None
        v &= 0xFFFFFFFF
        if v >= 0x80000000:
            v -= 0x100000000
        self.cache[name] = v
        return v

    def family(self, f, prefix, pred=None):
        out = []
        for n, _ in self.defs(f):
            if not n.startswith(prefix):
                continue
            if n.endswith('W') and n[:-1] + 'A' in self.table:
                continue  # the wide twin of an ANSI name
            v = self.value(n)
            if v is None or (pred and not pred(n, v)):
                continue
            out.append((n, v))
        return out

    def names(self, f, names):
        self.defs(f)
        out = []
        for n in names:
            v = self.value(n)
            if v is None:
                sys.exit('no value for %s in %s' % (n, f))
            out.append((n, v))
        return out


def take(section, count, groups):
    seen, out = set(), []
    for g in groups:
        for n, v in g:
            if n in seen:
                continue
            seen.add(n)
            out.append((n, v))
    if len(out) < count:
        sys.exit('%s: only %d names for %d' % (section, len(out), count))
    if len(out) > count:
        print('%s: %d names, cut to %d' % (section, len(out), count), file=sys.stderr)
    return out[:count]


def colours(h, rgb):
    sys_ = h.names('winuser.h', [
        'CTLCOLOR_MSGBOX', 'CTLCOLOR_EDIT', 'CTLCOLOR_LISTBOX', 'CTLCOLOR_BTN', 'CTLCOLOR_DLG',
        'CTLCOLOR_SCROLLBAR', 'CTLCOLOR_STATIC', 'CTLCOLOR_MAX'])
    fam = h.family('winuser.h', 'COLOR_')
    cut = [n for n, _ in fam].index('COLOR_GRADIENTINACTIVECAPTION')
    sys_ += fam[:cut + 1]
    # the aliases defined after the range
    sys_ += [(n, v) for n, v in fam[cut + 1:] if n in (
        'COLOR_DESKTOP', 'COLOR_3DFACE', 'COLOR_3DSHADOW', 'COLOR_3DHIGHLIGHT',
        'COLOR_3DHILIGHT', 'COLOR_BTNHILIGHT')]
    x11, seen = [], set()
    for line in open(rgb):
        p = line.split()
        if line.startswith('!') or len(p) != 4:
            continue
        n = p[3][0].upper() + p[3][1:]
        if n in seen:
            continue
        seen.add(n)
        x11.append([n, (int(p[0]) << 16) | (int(p[1]) << 8) | int(p[2])])
    newer = [('WebGray', 0x808080), ('WebGrey', 0x808080), ('X11Gray', 0xBEBEBE),
             ('X11Grey', 0xBEBEBE), ('WebGreen', 0x008000), ('X11Green', 0x00FF00),
             ('WebMaroon', 0x800000), ('X11Maroon', 0xB03060), ('WebPurple', 0x800080),
             ('X11Purple', 0xA020F0), ('Aqua', 0x00FFFF), ('Crimson', 0xDC143C),
             ('Fuchsia', 0xFF00FF), ('Indigo', 0x4B0082), ('Lime', 0x00FF00),
             ('Olive', 0x808000), ('RebeccaPurple', 0x663399), ('Silver', 0xC0C0C0),
             ('Teal', 0x008080), ('GrayW', 0x808080), ('GreyW', 0x808080),
             ('GrayX', 0xBEBEBE), ('GreyX', 0xBEBEBE),
             # the same W (web) / X (X11) pattern for the other names whose web
             # and X11 values differ; taken in this order up to the count
             ('GreenW', 0x008000), ('GreenX', 0x00FF00), ('MaroonW', 0x800000),
             ('MaroonX', 0xB03060), ('PurpleW', 0x800080), ('PurpleX', 0xA020F0)]
    for n, v in newer:
        if n not in seen:
            seen.add(n)
            x11.append([n, v])
    for c in x11:
        if c[0] in ('Gray', 'Grey'):
            c[1] = 0x808080
    x11 = take('nk.lcolor (X11)', 683, [[('COLOR_' + n, v) for n, v in x11]])
    return take('nk.lcolor', 725, [sys_, x11])


def build(h, rgb):
    S = {}
    S['lcolor'] = colours(h, rgb)
    wu, cc = 'winuser.h', 'commctrl.h'
    ids = h.names(wu, ['IDOK', 'IDCANCEL', 'IDABORT', 'IDRETRY', 'IDIGNORE', 'IDYES', 'IDNO',
                       'IDCLOSE', 'IDHELP', 'IDTRYAGAIN', 'IDCONTINUE', 'IDTIMEOUT'])
    S['lwmisc'] = take('nk.lwmisc', 731, [
        [('IDC_STATIC', -1)], ids, h.family(wu, 'MB_'), h.family(wu, 'OBM_'),
        h.family(wu, 'COLOR_'), h.family(wu, 'MF_'), h.family('winnt.h', 'FILE_'),
        h.family('winspool.h', 'PRINTER_'), h.family('mmsystem.h', 'SND_'),
        h.family(wu, 'SC_'), h.family(wu, 'RT_'), h.family(wu, 'SW_'), h.family(wu, 'SB_'),
        h.family(wu, 'IDC_'), h.family(wu, 'IDI_'), h.family(wu, 'OCR_'), h.family(wu, 'OIC_'),
        h.family(wu, 'SM_'), h.family(wu, 'GWL_'), h.family(wu, 'HWND_'), h.family(wu, 'MK_'),
        h.family(wu, 'VK_')])
    S['lwnm'] = take('nk.lwnm', 265, [
        h.family(wu, 'BN_'), h.family(wu, 'EN_'), h.family(wu, 'STN_'), h.family(cc, 'TVN_'),
        h.family(cc, 'HDN_'), h.family(cc, 'LVN_'), h.family(cc, 'TBN_'), h.family(cc, 'NM_'),
        h.family(cc, 'DTN_'), h.family(cc, 'CBEN_'), h.family(cc, 'RBN_'), h.family(cc, 'TTN_'),
        h.family(wu, 'LBN_'), h.family(wu, 'CBN_'), h.family(cc, 'TCN_'), h.family(cc, 'UDN_'),
        h.family(cc, 'MCN_'), h.family(cc, 'PGN_'), h.family(cc, 'IPN_')])
    S['lwstyle'] = take('nk.lwstyle', 348, [
        h.family(wu, 'WS_'), h.family(wu, 'DS_'), h.family(cc, 'LVS_'), h.family(wu, 'SS_'),
        h.family(wu, 'BS_'), h.family(wu, 'ES_'), h.family(cc, 'TCS_'), h.family(wu, 'LBS_'),
        h.family(cc, 'TVS_'), h.family(wu, 'CBS_'), h.family(cc, 'TBS_'), h.family(wu, 'CS_'),
        h.family(cc, 'TBSTYLE_'), h.family(cc, 'CCS_'), h.family(cc, 'UDS_'),
        h.family(wu, 'SBS_'), h.family(cc, 'RBS_'), h.family(cc, 'HDS_'), h.family(cc, 'PBS_'),
        h.family(cc, 'MCS_'), h.family(cc, 'DTS_'), h.family(cc, 'TTS_')])
    tp = 'tapi.h'
    S['lwtapi'] = take('nk.lwtapi', 766, [
        h.family(tp, 'LINE_'), h.family(tp, 'LINEERR_'), h.family(tp, 'LINECALLFEATURE_'),
        h.family(tp, 'PHONE_'), h.family(tp, 'PHONEERR_'), h.family(tp, 'TAPIERR_'),
        h.family(tp, 'TAPIMAX'), h.family(tp, 'LINE'), h.family(tp, 'PHONE'),
        h.family(tp, 'STRINGFORMAT_')])
    # one name per message number 0..1024
    byval = {}
    for f, p in [(wu, 'WM_'), (wu, 'LB_'), (wu, 'EM_'), (wu, 'CB_'), (wu, 'MN_'),
                 (wu, 'SBM_'), (wu, 'BM_'), (wu, 'STM_'), ('mmsystem.h', 'MM_')]:
        for n, v in h.family(f, p):
            if 0 <= v <= 1024 and v not in byval and not n.startswith('WM_USER'):
                byval[v] = n
    byval[1024] = 'WM_USER'
    S['lwwmname'] = [(byval.get(v, 'WM_0x%04X' % v), v) for v in range(1025)]
    S['lwwmuser'] = [('WM_USER%d' % i, 1024 + i) for i in range(201)]
    S['lwwmctrl'] = take('nk.lwwmctrl', 695, [
        h.family(cc, 'LVM_'), h.family(cc, 'TB_'), h.family(cc, 'TTM_'), h.family(cc, 'TVM_'),
        h.family(cc, 'RB_'), h.family(cc, 'TCM_'), h.family(cc, 'TBM_'), h.family(cc, 'HDM_'),
        h.family(cc, 'SB_'), h.family(cc, 'MCM_'), h.family(cc, 'CBEM_'), h.family(cc, 'UDM_'),
        h.family(cc, 'ACM_'), h.family(cc, 'PBM_'), h.family(cc, 'DTM_'), h.family(cc, 'PGM_'),
        h.family(cc, 'IPM_'), h.family(cc, 'HKM_'), h.family(cc, 'CCM_'), h.family(cc, 'BCM_'),
        h.family('prsht.h', 'PSM_')])
    ws = 'winsock.h'
    fixed_tail = [('SOL_SOCKET', 65535)] + h.names(ws, ['INADDR_ANY', 'INADDR_LOOPBACK',
                                                        'INADDR_BROADCAST', 'INADDR_NONE'])
    fixed_tail += [('INVALID_SOKET', -1)]
    head = take('nk.lsoket (head)', 5, [h.family(ws, 'SOCK_')])
    head += h.family(ws, 'AF_', lambda n, v: 0 <= v <= 22)
    head += h.family(ws, 'PF_', lambda n, v: 0 <= v <= 22)
    so = h.family(ws, 'SO_')
    S['lsoket'] = head + so[:78 - len(head) - len(fixed_tail)] + fixed_tail
    assert len(S['lsoket']) == 78, len(S['lsoket'])
    return S


def oflag_combos():
    parts = ['RDONLY', 'WRONLY', 'RDWR', 'CREAT', 'TRUNC', 'TEXT', 'BINARY']
    acc, tb = {'RDONLY', 'WRONLY', 'RDWR'}, {'TEXT', 'BINARY'}
    out = []
    for k in (2, 3, 4):
        for p in itertools.permutations(parts, k):
            if len(acc & set(p)) > 1 or len(tb & set(p)) > 1:
                continue
            out.append(('O_' + '_'.join(p), p))
    out.sort(key=lambda x: x[0].encode())
    return out


def lit(v):
    return '(-2147483647 - 1)' if v == -2147483648 else str(v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--include', default='/usr/share/mingw-w64/include')
    ap.add_argument('--rgb', default='/usr/share/X11/rgb.txt')
    committed = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'libs', 'values')
    ap.add_argument('--out', default=committed)
    ap.add_argument('--check', action='store_true',
                    help='write into --out and compare with the committed files')
    a = ap.parse_args()
    if a.check:
        for need, pkg in ((os.path.join(a.include, 'winuser.h'), 'mingw-w64-common'),
                          (a.rgb, 'x11-common')):
            if not os.path.isfile(need):
                print('gen_nkconst: skipped: %s is missing (Debian package %s; '
                      'scripts/setup --gen installs it)' % (need, pkg))
                sys.exit(77)
        os.makedirs(a.out, exist_ok=True)
    S = build(Headers(a.include), a.rgb)
    combos = oflag_combos()
    assert len(combos) == 280, len(combos)
    order = ['lcolor', 'lwmisc', 'lwnm', 'lwstyle', 'lwtapi', 'lwwmname', 'lwwmuser',
             'lwwmctrl', 'lsoket']
    hdr = ['#pragma once',
           '// Sections of the named-constant tree made by scripts/gen_nkconst.py.',
           '// Generated: do not edit by hand.', '#include "values/kvnode.h"', '',
           'namespace ckv::nkgen {', '']
    src = ['// Sections of the named-constant tree: names and values only.',
           '// Generated by scripts/gen_nkconst.py: do not edit by hand.',
           '#include <cstdint>', '', '#include "streams/oflags.h"',
           '#include "values/kvconst_gen.h"', '', 'namespace ckv::nkgen {', '',
           '#define N(name, v) \\',
           '    { {name, static_cast<std::int16_t>(sizeof(name) - 1), NK_STRIDE_KSN, '
           'NKF_LIVE | NKF_KSN}, v }',
           '#define END { {nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0 }', '']
    for s in order:
        hdr.append('inline constexpr int N_%s = %d;' % (s.upper(), len(S[s])))
        hdr.append('extern const nk_sn %s[N_%s + 1];' % (s, s.upper()))
        src.append('const nk_sn %s[N_%s + 1] = {' % (s, s.upper()))
        src += ['    N("%s", %s),' % (n, lit(v)) for n, v in S[s]]
        src += ['    END,', '};', '']
    named = [('STDIN', '1'), ('STDOUT', '2'), ('STDERR', '3'), ('EOF', '-1'),
             ('O_ACCMODE', '0'), ('O_APPEND', 'cab::of::APPEND'), ('O_CLOEXEC', '0'),
             ('O_CREAT', 'cab::of::CREAT'), ('O_DIRECT', '0'), ('O_DIRECTORY', '0'),
             ('O_DSYNC', '0'), ('O_EXCL', 'cab::of::EXCL'), ('O_LARGEFILE', '0'),
             ('O_NDELAY', '0'), ('O_NOATIME', '0'), ('O_NOCTTY', '0'), ('O_NOFOLLOW', '0'),
             ('O_NONBLOCK', '0'), ('O_RDONLY', 'cab::of::RDONLY'), ('O_RDWR', 'cab::of::RDWR'),
             ('O_SYNC', '0'), ('O_TRUNC', 'cab::of::TRUNC'), ('O_WRONLY', 'cab::of::WRONLY'),
             ('S_IFMT', '61440'), ('S_IFREG', '32768'), ('S_IFDIR', '16384'),
             ('S_IFCHR', '8192')]
    assert len(named) == 27
    n = len(named) + len(combos)
    hdr.append('inline constexpr int N_LXTDIO_SN = %d;' % n)
    hdr.append('// 27 named C input/output constants, then the combined open-flag names')
    hdr.append('// sorted by name (character codes).')
    hdr.append('extern const nk_sn lxtdio_sn[N_LXTDIO_SN + 1];')
    src.append('// The open flags are the library\'s own values; each combined name is the')
    src.append('// bitwise or of its parts.')
    src.append('const nk_sn lxtdio_sn[N_LXTDIO_SN + 1] = {')
    src += ['    N("%s", %s),' % (a, b) for a, b in named]
    for nm, p in combos:
        src.append('    N("%s", %s),' % (nm, ' | '.join('cab::of::' + x for x in p)))
    src.append('    END,')
    src += ['};', '', '#undef N', '#undef END', '', '}  // namespace ckv::nkgen', '']
    hdr += ['', '}  // namespace ckv::nkgen', '']
    open(os.path.join(a.out, 'kvconst_gen.h'), 'w').write('\n'.join(hdr))
    open(os.path.join(a.out, 'kvconst_gen.cpp'), 'w').write('\n'.join(src))
    if a.check:
        sys.exit(compare(a.out, committed))


def compare(made, committed):
    """0 when both generated files equal the committed ones, else 1 with the
    first differing line of each file that differs."""
    status = 0
    for name in ('kvconst_gen.h', 'kvconst_gen.cpp'):
        new = open(os.path.join(made, name)).read().split('\n')
        old = open(os.path.join(committed, name)).read().split('\n')
        if new == old:
            print('gen_nkconst: %s is up to date' % name)
            continue
        status = 1
        at = next((i for i, (x, y) in enumerate(zip(new, old)) if x != y), min(len(new), len(old)))
        print('gen_nkconst: %s differs from the generator\'s output at line %d:' % (name, at + 1))
        print('  committed: %s' % (old[at] if at < len(old) else '(end of file)'))
        print('  generated: %s' % (new[at] if at < len(new) else '(end of file)'))
    if status:
        print('gen_nkconst: rerun scripts/gen_nkconst.py and commit libs/values/kvconst_gen.*')
    return status


if __name__ == '__main__':
    main()
