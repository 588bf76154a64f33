object ToolModule: TTestModule
  object Bar1: TWidget
    Text = 'Standard'
    Caption = ''
    Ratio = 0.0
    Items = <
      item [1]
        Caption = 'Button1'
      end
      item [2]
        Caption = 'Button2'
      end>
  end
end
