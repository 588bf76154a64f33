object Module1: TTestModule
  Title = 'Form one'
  Left = 200
  Top = 100
  object Widget1: TWidget
    Count = 7
    Big = 5000000000
    Shade = shDark
    Shades = [shLight, shDark]
    Flag = True
    Enabled = False
    Text = 'It''s'#13#10'two lines'
    Caption = 'caf'#233
    Ratio = 2.5
    Lines.Strings = (
      'first'
      'second')
    Items = <
      item
        Caption = 'one'
        Value = 1
      end
      item
        Caption = ''
        Value = 2
        Shade = shMedium
      end>
    Buddy = Widget2
    OnClick = WidgetClick
    OnQuery = WidgetQuery
    Left = 16
    Top = 24
  end
  object Widget2: TWidget
    Text = ''
    Caption = ''
    Ratio = 0.0
    Items = <>
  end
end
