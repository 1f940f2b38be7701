base : dialog { label = "Base"; : row { : edit_box { key = "name"; label = "Name:"; edit_width = 20; value = "x"; }
 : popup_list { key = "p"; list = "a\nb"; } } : list_box { key = "l"; height = 5; multiple_select = true; }
 : image { key = "i"; width = 10; aspect_ratio = 1; color = 2; } : toggle { key = "t"; label = "T"; value = "1"; }
 : radio_row { : radio_button { key = "r1"; label = "1"; } : radio_button { key = "r2"; label = "2"; } }
 : slider { key = "s"; min_value = 0; max_value = 10; } ok_cancel_help_errtile; }
inherits : base { label = "Other"; }
