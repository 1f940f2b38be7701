// A name plate: the dialog of qxplate.lsp.
qxplate : dialog {
    label = "Name &Plate";
    : boxed_column {
        label = "Text";
        : edit_box { key = "words"; label = "&Words:"; edit_width = 20; }
        : popup_list { key = "height"; label = "&Height:"; edit_width = 8; }
        : toggle { key = "framed"; label = "&Framed"; }
    }
    : row {
        : image_button { key = "colour"; width = 6; height = 2; }
        : button { key = "pick"; label = "&Colour..."; }
    }
    : text { key = "note"; width = 30; }
    ok_cancel;
}
