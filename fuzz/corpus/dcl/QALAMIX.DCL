// QALAMIX.DCL - the dialogs of Qalamix.
// Every dialog is opened from this one file, loaded once at start-up.
// Tile keys are bound by the commands; labels and layout are free.

// DDEDIT on a TEXT entity: the text in Windows text, Arabic or Latin.
qlmx_txtedit : dialog {
  label = "Edit Text";
  initial_focus = "text_edit";
  : edit_box {
    label = "Text:";
    key = "text_edit";
    edit_width = 60;
    edit_limit = 255;
    allow_accept = true;
  }
  errtile;
  ok_cancel;
}

// DDEDIT on an ATTDEF entity: tag, prompt and default value.
qlmx_attedit : dialog {
  label = "Edit Attribute Definition";
  initial_focus = "tag_edit";
  : boxed_column {
    label = "Attribute";
    : edit_box { label = "Tag:";     key = "tag_edit";     edit_width = 40; edit_limit = 255; }
    : edit_box { label = "Prompt:";  key = "prompt_edit";  edit_width = 40; edit_limit = 255; }
    : edit_box { label = "Default:"; key = "default_edit"; edit_width = 40; edit_limit = 255; }
  }
  errtile;
  ok_cancel;
}

// Shown when a tag holds Arabic letters: keep it (OK) or type another (Cancel).
a_tag_info : dialog {
  label = "Arabic Attribute Tag";
  : paragraph {
    : text_part { label = "The tag contains Arabic letters."; }
    : text_part { label = "AutoCAD keeps tags in capitals and matches them as Latin"; }
    : text_part { label = "text: an Arabic tag is stored as it is typed, but programs"; }
    : text_part { label = "that look attributes up by tag, and attribute extraction,"; }
    : text_part { label = "may not find it."; }
    : spacer_1;
    : text_part { label = "Press OK to keep the Arabic tag, Cancel to type another."; }
  }
  ok_cancel;
}

// DDATTE and DDATTE_dia: ten attribute values to a page.
qlmx_ddatte : dialog {
  label = "Edit Attributes";
  initial_focus = "edit_1";
  : row {
    : text { label = "Block name:"; fixed_width = true; }
    : text { key = "block"; width = 32; }
  }
  : boxed_column {
    label = "Attributes";
    : row { : text { key = "prompt_1";  width = 30; fixed_width = true; } : edit_box { key = "edit_1";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_2";  width = 30; fixed_width = true; } : edit_box { key = "edit_2";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_3";  width = 30; fixed_width = true; } : edit_box { key = "edit_3";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_4";  width = 30; fixed_width = true; } : edit_box { key = "edit_4";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_5";  width = 30; fixed_width = true; } : edit_box { key = "edit_5";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_6";  width = 30; fixed_width = true; } : edit_box { key = "edit_6";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_7";  width = 30; fixed_width = true; } : edit_box { key = "edit_7";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_8";  width = 30; fixed_width = true; } : edit_box { key = "edit_8";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_9";  width = 30; fixed_width = true; } : edit_box { key = "edit_9";  edit_width = 40; edit_limit = 255; } }
    : row { : text { key = "prompt_10"; width = 30; fixed_width = true; } : edit_box { key = "edit_10"; edit_width = 40; edit_limit = 255; } }
  }
  : row {
    fixed_width = true;
    alignment = centered;
    : button { label = "< Previous"; key = "prev"; width = 12; fixed_width = true; }
    : button { label = "Next >";     key = "next"; width = 12; fixed_width = true; }
  }
  errtile;
  ok_cancel_help;
}

// QXSTYLE: a text style from a Latin main font and an Arabic big font.
qlmx_ddstyle : dialog {
  label = "Qalamix Text Style";
  initial_focus = "style_name";
  : row {
    : boxed_column {
      label = "Text Style";
      : list_box { label = "Styles:"; key = "style_list"; width = 24; height = 10; }
      : edit_box { label = "Name:"; key = "style_name"; edit_width = 20; edit_limit = 31; }
      : text { key = "style_status"; width = 32; }
      : image { key = "qlmx_logo"; width = 24; height = 5; fixed_width = true; fixed_height = true; color = dialog_line; }
    }
    : boxed_column {
      label = "Latin (Main) Font";
      : list_box { key = "latin_fonts"; width = 26; height = 8; }
      : image { key = "latin_slide"; width = 26; height = 4; fixed_width = true; fixed_height = true; color = 0; }
    }
    : boxed_column {
      label = "Arabic (Big) Font";
      : list_box { key = "arabic_fonts"; width = 26; height = 8; }
      : image { key = "arabic_slide"; width = 26; height = 4; fixed_width = true; fixed_height = true; color = 0; }
    }
  }
  : row {
    : boxed_column {
      label = "Properties";
      : row {
        : edit_box { label = "Height:"; key = "height"; edit_width = 10; edit_limit = 30; }
        : button { label = "Pick <"; key = "grs_height"; width = 8; fixed_width = true; }
      }
      : edit_box { label = "Width factor:"; key = "width_factor"; edit_width = 10; edit_limit = 30; }
      : edit_box { label = "Obliquing angle:"; key = "oblique_angle"; edit_width = 10; edit_limit = 30; }
    }
    : boxed_column {
      label = "Generation";
      : toggle { label = "Backwards"; key = "backward"; }
      : toggle { label = "Upside down"; key = "upside_down"; }
      : toggle { label = "Vertical"; key = "vertical"; }
    }
  }
  errtile;
  ok_cancel_help;
}

// QXDICT: an English text, its Arabic meanings from the dictionary.
arabic_dictionary : dialog {
  label = "Qalamix Dictionary";
  initial_focus = "arabic_list";
  : boxed_column {
    label = "Text";
    : edit_box { label = "Found text:"; key = "found"; edit_width = 40; edit_limit = 80; }
    : row {
      fixed_width = true;
      alignment = centered;
      : button { label = "< Previous text"; key = "prevtext"; width = 16; fixed_width = true; }
      : button { label = "Next text >";     key = "nextext";  width = 16; fixed_width = true; }
    }
  }
  : boxed_column {
    label = "Arabic Meanings";
    : list_box { key = "arabic_list"; width = 50; height = 8; }
    : edit_box { label = "Meaning:"; key = "meaning"; edit_width = 40; edit_limit = 80; }
    : row {
      fixed_width = true;
      alignment = centered;
      : button { label = "Replace"; key = "replace"; width = 12; fixed_width = true; }
      : button { label = "Add below"; key = "append"; width = 12; fixed_width = true; }
      : button { label = "Add to dictionary"; key = "add_word"; width = 18; fixed_width = true; }
    }
  }
  errtile;
  ok_cancel_help;
}
