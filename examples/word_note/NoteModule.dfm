object NoteModule: TNoteModule
  AddInName = 'mevWordNote'
  Description = 'Keeps a note in its own bar'
  SupportedApps = [ohaWord]
  object NoteBar: TmevCommandBar
    SupportedApps = [ohaWord]
    CommandBarName = 'Note'
    Position = mevMsoBarTop
    ButtonTypes = {
      020000000100000000000000}
    Buttons = <
      item
        Caption = 'Note'
        OfficeTag = '{6A1F3D92-0C47-4B5E-8E21-B4D07A39C5F1}'
        Width = 160
        OnChange = NoteChange
        PropertyChanged = 1
      end
      item
        Caption = 'Show'
        OfficeTag = '{E3C5B078-2F19-4D6A-9B84-51A7E0D2C36F}'
        Style = mevMsoButtonCaption
        OnClick = ShowClick
        PropertyChanged = 1
      end>
    PropertyChanged = 1
  end
end
