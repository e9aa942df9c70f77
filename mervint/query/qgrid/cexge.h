#pragma once
// cexge (column element of the expression grid): what one column of a
// cexg shows and how, as the column language sets it. A plain value owned
// by the derived grid (an array handed to cexg). The two text setters
// refuse a text longer than 200 characters (-1, old text kept) and cut one
// of exactly 200 to 199; every other setter answers 0.

class cexge {
public:
    enum : int { ktext = 200 };
    enum align : int { left = 1, right = 2, centre = 3 };
    enum widthkind : int { relative = 1, fixed = 2 };
    enum coltypes : int { standard = 1, check = 2, tree = 3 };

    cexge() noexcept;
    virtual ~cexge();

    int setheader(const char* text) noexcept;
    const char* header() const noexcept { return header_; }
    int sethdralign(int a) noexcept {
        hdralign_ = a;
        return 0;
    }
    int hdralign() const noexcept { return hdralign_; }
    int setdataalign(int a) noexcept {
        dataalign_ = a;
        return 0;
    }
    int dataalign() const noexcept { return dataalign_; }
    int setwidthtype(int t) noexcept {
        widthtype_ = t;
        return 0;
    }
    int widthtype() const noexcept { return widthtype_; }
    int setwidth(double w) noexcept {
        width_ = w;
        return 0;
    }
    double width() const noexcept { return width_; }
    int sethidden(int h) noexcept {
        hidden_ = h;
        return 0;
    }
    int hidden() const noexcept { return hidden_; }
    int setreadonly(int r) noexcept {
        readonly_ = r;
        return 0;
    }
    int readonly() const noexcept { return readonly_; }
    // 0 "st", 1 "ui", 2 "sd"; kept for the derived grids.
    int setdatatype(int t) noexcept {
        datatype_ = t;
        return 0;
    }
    int datatype() const noexcept { return datatype_; }
    int setcoltype(int t) noexcept {
        coltype_ = t;
        return 0;
    }
    int coltype() const noexcept { return coltype_; }
    // The row-line field the column shows; -1 none.
    int setfilecol(int f) noexcept {
        filecol_ = f;
        return 0;
    }
    int filecol() const noexcept { return filecol_; }
    int setincommand(int c) noexcept {
        incommand_ = c;
        return 0;
    }
    int incommand() const noexcept { return incommand_; }
    int setcmdname(const char* text) noexcept;
    const char* cmdname() const noexcept { return cmdname_; }
    // Text colour red + green*256 + blue*65536.
    int setcolor(int c) noexcept {
        color_ = c;
        return 0;
    }
    int color() const noexcept { return color_; }
    // 0 switches the row options off for the column.
    int setgreycol(int g) noexcept {
        greycol_ = g;
        return 0;
    }
    int greycol() const noexcept { return greycol_; }

private:
    char header_[ktext] = "";
    int hdralign_ = left;
    int dataalign_ = left;
    int widthtype_ = fixed;
    double width_ = 10.0;
    int hidden_ = 0;
    int readonly_ = 1;
    int datatype_ = 0;
    int coltype_ = standard;
    int filecol_ = -1;
    int incommand_ = 0;
    char cmdname_[ktext] = "";
    int color_ = 0;
    int greycol_ = -1;
};
